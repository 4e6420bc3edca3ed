# Sourced by the Wine helpers: one private prefix per build folder, the 64-bit loader called
# directly, French messages, no Mono/Gecko dialogs.
: "${VELU_WINEPREFIX:?VELU_WINEPREFIX must name the private prefix of the suite}"
export WINEPREFIX="$VELU_WINEPREFIX"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8
WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
export WINE64 WINESERVER
# Every suite draws on its own virtual display (started by wine-prefix.sh setup).
if [ -f "$WINEPREFIX/.velu-display" ]; then
  DISPLAY=$(cat "$WINEPREFIX/.velu-display"); export DISPLAY
fi
