#!/usr/bin/env bash
# wine-prefix.sh setup|prefix|cleanup: setup creates the suite's private Wine prefix (French,
# 144 DPI is left to the tests that want it), starts a virtual display with a window manager and
# one persistent wineserver for the whole run; prefix does the same without a display of its own
# (the programs then open on the caller's DISPLAY); cleanup stops them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
mode=${1:-setup}

# French letters on spare keys of the display's keymap, before Wine reads it. Without them
# xdotool types an "é" by remapping a key for a moment, and Wine, reading the keymap when the
# key arrives, may find the mapping already undone and drop the letter.
add_french_letters() {
  local keymap
  keymap=$(mktemp)
  if xkbcomp -xkb "$DISPLAY" "$keymap" 2>/dev/null; then
    python3 - "$keymap" <<'PY'
import re, sys
path = sys.argv[1]
text = open(path, encoding="latin-1").read()
codes = re.search(r"xkb_keycodes[^{]*\{(.*?)\n\};", text, re.S).group(1)
names = re.findall(r"(<[A-Z0-9+-]+>)\s*=\s*\d+\s*;", codes)
start = text.index("xkb_symbols")
end = text.index("\n};", start)
used = set(re.findall(r"key\s+(<[A-Z0-9+-]+>)", text[start:end]))
free = [n for n in names if n not in used]
letters = ["eacute", "egrave", "agrave", "ccedilla", "ugrave", "ecircumflex", "acircumflex",
           "icircumflex", "ocircumflex", "ucircumflex", "ediaeresis", "idiaeresis", "udiaeresis",
           "oe"]
lines = "".join(f"    key {name} {{ [ {low}, {low.capitalize() if low != 'oe' else 'OE'} ] }};\n"
                for name, low in zip(free, letters))
open(path, "w", encoding="latin-1").write(text[:end] + "\n" + lines + text[end:])
PY
    xkbcomp "$keymap" "$DISPLAY" 2>/dev/null || true
  fi
  rm -f "$keymap"
}
stop_display() {
  for f in .velu-openbox.pid .velu-xvfb.pid; do
    [ -f "$WINEPREFIX/$f" ] && kill "$(cat "$WINEPREFIX/$f")" 2>/dev/null || true
    rm -f "$WINEPREFIX/$f"
  done
  rm -f "$WINEPREFIX/.velu-display" "$WINEPREFIX/.velu-display-number"
}

case "$mode" in
  prefix)
    mkdir -p "$WINEPREFIX"
    if [ -f "$WINEPREFIX/.velu-display" ]; then
      "$WINESERVER" -k </dev/null >/dev/null 2>&1 || true
      stop_display
    fi
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      "$WINE64" wineboot -i </dev/null >/dev/null 2>&1 || true
      "$WINESERVER" -w </dev/null >/dev/null 2>&1 || true
    fi
    "$WINESERVER" -p </dev/null >/dev/null 2>&1 || true
    ;;
  setup)
    mkdir -p "$WINEPREFIX"
    # A display of our own: Xvfb plus openbox so that activation and focus behave as on Windows.
    # Reused only while the Xvfb we started still serves it.
    if ! { [ -f "$WINEPREFIX/.velu-display" ] && [ -f "$WINEPREFIX/.velu-xvfb.pid" ] &&
           kill -0 "$(cat "$WINEPREFIX/.velu-xvfb.pid")" 2>/dev/null &&
           xdpyinfo -display "$(cat "$WINEPREFIX/.velu-display")" >/dev/null 2>&1; }; then
      [ -f "$WINEPREFIX/.velu-openbox.pid" ] && kill "$(cat "$WINEPREFIX/.velu-openbox.pid")" 2>/dev/null || true
      rm -f "$WINEPREFIX/.velu-display" "$WINEPREFIX/.velu-display-number"
      # A server left from before would keep Wine's desktop on the old display.
      "$WINESERVER" -k </dev/null >/dev/null 2>&1 || true
      # Xvfb picks a free display number itself and writes it on fd 3 once it accepts
      # connections: no race with the displays of other suites starting at the same time.
      Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WINEPREFIX/.velu-display-number" \
        </dev/null >/dev/null 2>&1 &
      echo $! > "$WINEPREFIX/.velu-xvfb.pid"
      for _ in $(seq 1 100); do [ -s "$WINEPREFIX/.velu-display-number" ] && break; sleep 0.1; done
      n=$(tr -dc 0-9 < "$WINEPREFIX/.velu-display-number")
      if [ -z "$n" ]; then echo "wine-prefix.sh: Xvfb did not start" >&2; exit 1; fi
      echo ":$n" > "$WINEPREFIX/.velu-display"
      DISPLAY=$(cat "$WINEPREFIX/.velu-display"); export DISPLAY
      openbox </dev/null >/dev/null 2>&1 &
      echo $! > "$WINEPREFIX/.velu-openbox.pid"
      # Activation requests need the window manager up: wait for it to announce itself.
      for _ in $(seq 1 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
      done
      add_french_letters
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
    stop_display
    ;;
esac
