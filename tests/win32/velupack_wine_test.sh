#!/usr/bin/env bash
# velupack on Windows, with accented file names everywhere: init, build, inspect, verify,
# extract and merge-preview open and write their files by their real names, print UTF-8, and
# build refuses an output that is the manifest however it is spelled.
#   velupack_wine_test.sh VELUPACK.exe VELU.exe   (run through wine-run.sh)
set -euo pipefail
velupack=$1
stub=$2
work="${VELU_BUILD_DIR:-$(mktemp -d)}/velupack_wine"
rm -rf "$work"
mkdir -p "$work/scripts é/2024"
cd "$work"
cp "$stub" VeLu.exe
fail() { echo "FAIL: $*"; exit 1; }
vp() { "$WINE64" "$velupack" "$@" </dev/null; }

printf 'Script Édition ()\r\n  SayString ("é")\r\nEndScript\r\n' > "scripts é/2024/Éditeur.jss"
printf 'Messages\r\n' > "scripts é/2024/Éditeur.jsm"

vp init "scripts é" -o "paquet é.ini" > init.txt || fail "init"
grep -q 'Source = scripts é/2024/Éditeur.jss' "paquet é.ini" || fail "init did not name the accented source"
sed -i -e 's/^ApplicationName = <.*>/ApplicationName = Éditeur/' -e 's/^ScriptName = <.*>/ScriptName = Éditeur/' "paquet é.ini"

vp build "paquet é.ini" -o "Installé.exe" --stub VeLu.exe > build.txt || { cat build.txt; fail "build"; }
[ -f "Installé.exe" ] || { ls; fail "no Installé.exe"; }
grep -q 'Wrote Installé.exe' build.txt || { cat build.txt; fail "build did not print the name in UTF-8"; }
# Built again over the old one: the rename replaces it.
vp build "paquet é.ini" -o "Installé.exe" --stub VeLu.exe > /dev/null || fail "second build over the first"

# The manifest spelled in capitals is still the manifest.
cp "paquet é.ini" before.ini
set +e
vp build "paquet é.ini" -o "PAQUET É.INI" --stub VeLu.exe > /dev/null 2> clash.txt
rc=$?
set -e
[ "$rc" = 1 ] || fail "an output naming the manifest gave $rc"
grep -q 'is the manifest' clash.txt || { cat clash.txt; fail "no word about the manifest"; }
cmp -s before.ini "paquet é.ini" || fail "the manifest was changed"

vp inspect "Installé.exe" > inspect.txt || fail "inspect"
grep -q '%JawsScriptPath%\\Éditeur.jss  \[Jaws 2024\]' inspect.txt || { cat inspect.txt; fail "inspect"; }
vp verify "Installé.exe" --against "paquet é.ini" > verify.txt || { cat verify.txt; fail "verify --against"; }

vp extract "Installé.exe" "sortie é" > extract.txt || { cat extract.txt; fail "extract"; }
cmp -s "sortie é/Jaws 2024/JawsScriptPath/Éditeur.jss" "scripts é/2024/Éditeur.jss" || { ls -R; fail "extracted file"; }

set +e
vp inspect "manquant é.exe" > /dev/null 2> missing.txt
rc=$?
set -e
[ "$rc" = 1 ] || fail "a missing installer gave $rc"
grep -q 'cannot open manquant é.exe: no such file or folder' missing.txt || { cat missing.txt; fail "missing"; }

# merge-preview: an accented input and output, and a Windows-1252 merge file's text printed in UTF-8.
printf 'Script \xc9dition ()\r\nEndScript\r\n' > "Défaut.jss"
printf '; merge_tag \xc9diteur\r\n; merge_addendscript \xc9dition Beep ()\r\n; merge_addendscript \xc9dition Say ("\xe9)\r\n' \
  > "Éditeur.velumerge.jss"
vp merge-preview "Défaut.jss" "Éditeur.velumerge.jss" -o "Résultat.jss" 2> preview.txt || { cat preview.txt; fail "merge-preview"; }
[ -f "Résultat.jss" ] || { ls; fail "no Résultat.jss"; }
grep -q 'Beep () ; \[ VeLu-' "Résultat.jss" || fail "nothing merged into Résultat.jss"
grep -q 'Éditeur.velumerge.jss:3: the line "Say ("é)" leaves a string open' preview.txt || { cat preview.txt; fail "warning not in UTF-8"; }
# Standard output carries the saved text as it is: CR LF, never CR CR LF.
vp merge-preview "Défaut.jss" "Éditeur.velumerge.jss" > stdout.jss 2>/dev/null || fail "merge-preview to the standard output"
cmp -s stdout.jss "Résultat.jss" || fail "the standard output differs from -o"

echo "velupack under Wine: accented names read and written, UTF-8 output, manifest kept"
