#!/usr/bin/env bash
# velupack in a Windows console (code page 850, as in France): what it prints shows as written,
# accents and letters outside the code page included, a Windows-1252 Default.Jss from
# merge-preview as its letters; the console's code page is left as it was.
#   velupack_console_test.sh VELUPACK.exe PROBE.exe   (run through wine-run.sh)
set -euo pipefail
velupack=$1
probe=$2
work="${VELU_BUILD_DIR:-$(mktemp -d)}/velupack_console"
rm -rf "$work"
mkdir -p "$work"
cd "$work"
fail() { echo "FAIL: $*"; exit 1; }
# console.txt: what the console shows after velupack ARGS ran in it.
in_console() { "$WINE64" "$probe" console.txt "$velupack" "$@" </dev/null >/dev/null 2>&1 || fail "the probe failed ($?)"; }
expect() {  # expect EXIT LINE: velupack's exit code and one whole line the console shows
  grep -qx "exit $1" console.txt || { cat console.txt; fail "exit code (expected $1)"; }
  grep -qx "codepage 850" console.txt || { cat console.txt; fail "the console's code page was changed"; }
  grep -qxF "$2" console.txt || { cat console.txt; fail "the console does not show: $2"; }
}

in_console inspect "manquant é Ω.exe"
expect 1 "velupack: cannot open manquant é Ω.exe: no such file or folder"

printf 'Script \xc9dition ()\r\nEndScript\r\n' > "Défaut.jss"
printf '; merge_tag \xc9diteur\r\n; merge_addendscript \xc9dition Beep ()\r\n' > "Éditeur.velumerge.jss"
in_console merge-preview "Défaut.jss" "Éditeur.velumerge.jss"
expect 0 "Script Édition ()"
grep -qxF 'Include "Éditeur.velumerge.jss" ; [ VeLu-Éditeur ]' console.txt || { cat console.txt; fail "merged line"; }

echo "velupack in a console: texts shown as written, code page kept"
