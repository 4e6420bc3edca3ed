#!/usr/bin/env bash
# wine-prefix.sh setup|cleanup: creates the suite's private Wine prefix (French, 144 DPI is left
# to the tests that want it), starts a virtual display with a window manager and one persistent
# wineserver for the whole run; cleanup stops them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
mode=${1:-setup}
case "$mode" in
  setup)
    mkdir -p "$WINEPREFIX"
    # A display of our own: Xvfb plus openbox so that activation and focus behave as on Windows.
    if [ ! -f "$WINEPREFIX/.velu-display" ] || ! xdpyinfo -display "$(cat "$WINEPREFIX/.velu-display")" >/dev/null 2>&1; then
      for n in $(seq 90 140); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
        echo $! > "$WINEPREFIX/.velu-xvfb.pid"
        for _ in $(seq 1 100); do xdpyinfo -display ":$n" >/dev/null 2>&1 && break; sleep 0.1; done
        if xdpyinfo -display ":$n" >/dev/null 2>&1; then echo ":$n" > "$WINEPREFIX/.velu-display"; break; fi
      done
      DISPLAY=$(cat "$WINEPREFIX/.velu-display"); export DISPLAY
      openbox </dev/null >/dev/null 2>&1 &
      echo $! > "$WINEPREFIX/.velu-openbox.pid"
      # Activation requests need the window manager up: wait for it to announce itself.
      for _ in $(seq 1 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
      done
    fi
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      "$WINE64" wineboot -i </dev/null >/dev/null 2>&1 || true
      "$WINESERVER" -w </dev/null >/dev/null 2>&1 || true
    fi
    # One persistent server for the whole suite (it stays until cleanup). Its output must not
    # hold CTest's pipes open.
    "$WINESERVER" -p </dev/null >/dev/null 2>&1 || true
    ;;
  cleanup)
    "$WINESERVER" -k 2>/dev/null || true
    for f in .velu-openbox.pid .velu-xvfb.pid; do
      [ -f "$WINEPREFIX/$f" ] && kill "$(cat "$WINEPREFIX/$f")" 2>/dev/null || true
      rm -f "$WINEPREFIX/$f"
    done
    rm -f "$WINEPREFIX/.velu-display"
    ;;
esac
