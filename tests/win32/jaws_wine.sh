#!/usr/bin/env bash
# jaws_wine.sh TEST-EXE JAWSSIM-BIN: the start-up and JAWS environment tests against the simulated
# JAWS. Each stage lays the simulation out in the required state, then runs its tests; the last
# layout ends what the tests left running (the hung compiler, the restarted jfw.exe).
set -euo pipefail
: "${VELU_WINEPREFIX:?run through scripts/wine-run.sh}"
exe=$1
bin=$2
here=$(cd "$(dirname "$0")" && pwd)
sim() { "$here/../../tools/jawssim/install-sim.sh" "$VELU_WINEPREFIX" --bin "$bin" "$@"; }
W=/usr/lib/wine/wine64
status=0
run() { "$W" "$exe" --gtest_color=no "$@" </dev/null || status=1; }

sim --running 2020
run --gtest_filter='WineDiscovery.*:WineRunningJaws.*:WineCompile.*:WineRestart.*:WineStartupSound.*:WineStartup.*'
sim --script-manager
run --gtest_filter='WineScriptManager.*'
sim
exit $status
