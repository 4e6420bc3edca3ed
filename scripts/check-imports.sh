#!/usr/bin/env bash
# check-imports.sh PROGRAM.exe OBJDUMP: fails unless every DLL the program imports is one of
# Windows' own (no MinGW runtime DLL may be needed beside the program).
set -euo pipefail
exe=$1
objdump=$2
allowed='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comctl32|comdlg32|winmm|winhttp|shlwapi|crypt32|bcrypt|version|msvcrt|ucrtbase|uxtheme|api-ms-win-crt-[a-z0-9-]+)\.dll$'
dlls=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' | tr 'A-Z' 'a-z' | tr -d '\r')
if [ -z "$dlls" ]; then
  echo "no import found in $exe" >&2
  exit 1
fi
status=0
for dll in $dlls; do
  if [[ "$dll" =~ $allowed ]]; then
    echo "ok      $dll"
  else
    echo "REFUSED $dll" >&2
    status=1
  fi
done
exit $status
