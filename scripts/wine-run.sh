#!/usr/bin/env bash
# Runs a Windows program of ours under the suite's Wine prefix: wine-run.sh PROGRAM.exe [ARGS...]
# A PROGRAM ending in .sh or .py is run as a script with the same environment (for e2e drivers).
#
# The output goes through a file rather than straight to the caller: Wine starts helper
# processes (services, the desktop window) that inherit the program's output and outlive it,
# and CTest would wait for them to close its pipe.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
prog=$1; shift
out=$(mktemp "${TMPDIR:-/tmp}/velu-wine-run.XXXXXX")
trap 'rm -f "$out"' EXIT
status=0
case "$prog" in
  *.sh) bash "$prog" "$@" </dev/null >"$out" 2>&1 || status=$? ;;
  *.py) python3 "$prog" "$@" </dev/null >"$out" 2>&1 || status=$? ;;
  *) "$WINE64" "$prog" "$@" </dev/null >"$out" 2>&1 || status=$? ;;
esac
cat "$out"
exit "$status"
