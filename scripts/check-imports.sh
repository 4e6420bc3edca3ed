#!/usr/bin/env bash
# check-imports.sh PROGRAM.exe OBJDUMP: fails unless every DLL the program imports is one that
# Windows always takes from its own system folder (the loader's protected list). The loader looks
# for any other imported DLL beside the program first, before the program's code runs: a Setup.exe
# in a downloads folder would load a DLL of that name planted there. Such DLLs are loaded at run
# time from System32 instead (src/platform/win32/win32_system_dll.h). No MinGW runtime DLL either.
set -euo pipefail
# objdump translates its labels ("DLL Name") under a French locale.
export LC_ALL=C
exe=$1
objdump=$2
protected='^(kernel32|user32|gdi32|advapi32|shell32|ole32|oleaut32|comdlg32|shlwapi|msvcrt|imm32|ws2_32|rpcrt4|combase|sechost|setupapi|shcore|psapi|nsi|normaliz|wldap32|ntdll)\.dll$'
dlls=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' | tr 'A-Z' 'a-z' | tr -d '\r')
if [ -z "$dlls" ]; then
  echo "no import found in $exe" >&2
  exit 1
fi
status=0
for dll in $dlls; do
  if [[ "$dll" =~ $protected ]]; then
    echo "ok      $dll"
  else
    echo "REFUSED $dll: the loader would look for it beside the program first; load it with SystemDll" >&2
    status=1
  fi
done
exit $status
