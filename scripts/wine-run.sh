#!/usr/bin/env bash
# Runs a Windows program of ours under the suite's Wine prefix: wine-run.sh PROGRAM.exe [ARGS...]
# A PROGRAM ending in .sh or .py is run as a script with the same environment (for e2e drivers).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
prog=$1; shift
case "$prog" in
  *.sh) exec bash "$prog" "$@" ;;
  *.py) exec python3 "$prog" "$@" ;;
  *) exec "$WINE64" "$prog" "$@" </dev/null ;;
esac
