# Sourced by the jawssim Wine tests: NAME_test.sh BIN-DIR, run by scripts/wine-run.sh (which sets
# the Wine environment of the suite's prefix). Checks are counted and reported together, so one
# run shows every failure; waits poll with a deadline.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 BIN-DIR" >&2; exit 2; }
bin=$(cd "$1" && pwd)
tests_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
sim_dir=$(cd "$tests_dir/.." && pwd)
: "${VELU_WINEPREFIX:?run through scripts/wine-run.sh}"
prefix=$VELU_WINEPREFIX
W=/usr/lib/wine/wine64
drive_c="$prefix/drive_c"
fs="$drive_c/Program Files/Freedom Scientific"
fs_win='C:\Program Files\Freedom Scientific'
appdata="$drive_c/users/$(id -un)/AppData/Roaming/Freedom Scientific/JAWS"
programdata="$drive_c/ProgramData/Freedom Scientific/JAWS"
scratch=$(mktemp -d)
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# check DESCRIPTION COMMAND...: counts a failure when the command fails.
check() { local what=$1; shift; "$@" || fail "$what"; }
# wait_until SECONDS COMMAND...: polls the command until it succeeds; false after the deadline.
wait_until() {
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}
# Windows form of a path under drive_c.
win_path() { local rel=${1#"$drive_c"/}; rel=${rel//\//\\}; echo "C:\\$rel"; }
# in_wine OUT-FILE FOLDER PROGRAM ARGS...: runs a Windows program from FOLDER, output to OUT-FILE,
# and returns its exit status.
in_wine() {
  local out=$1 folder=$2; shift 2
  (cd "$folder" && "$W" "$@" </dev/null >"$out" 2>&1)
}
# Pid and image path of the running processes, one "PID<TAB>PATH" line each.
processes() { "$W" "$bin/jawssim_ps.exe" </dev/null 2>/dev/null | tr -d '\r'; }
# running IMAGE-PATH: a process of that exact image (letter case ignored) runs.
running() { processes | cut -f2 | grep -qixF -- "$1"; }
not_running() { ! running "$1"; }
# Starts a Windows program detached from this script's output, as install-sim.sh does.
start_detached() { (cd / && exec setsid "$W" "$@") </dev/null >/dev/null 2>&1 & }
has_line() { [ -f "$1" ] && grep -qE -- "$2" "$1"; }
sim() { "$sim_dir/install-sim.sh" "$prefix" --bin "$bin" "$@"; }

finish() {
  rm -rf "$scratch"
  if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all checks passed"
}
