#!/bin/sh
# The installer's own image must never hold the whole package marker: the reader searches its
# own file for the first marker line and would stop inside the program.
#   velu_exe_marker_test.sh VeLu.exe
set -eu
exe=$1
marker=$(printf '<([\351\351_ BeGin  DaTas _\350\350])>')
# The search itself must work: a file with the marker line is found.
probe=$(mktemp)
trap 'rm -f "$probe"' EXIT
printf 'MZ\n%s\n' "$marker" > "$probe"
LC_ALL=C grep -q -a -F "$marker" "$probe" || { echo "FAIL: the search does not see the marker"; exit 1; }
if LC_ALL=C grep -q -a -F "$marker" "$exe"; then
  echo "FAIL: $exe holds the whole package marker"
  exit 1
fi
echo "no whole marker in $exe"
