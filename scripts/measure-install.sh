#!/usr/bin/env bash
# measure-install.sh [BUILD-DIR]: prints the time of one installation of the sample pack, from
# « Installer » to the final message box, with the simulated Default.Jss and with the real scripts
# of ../shared/testdata/jss as the user's Default.Jss, under Wine on a virtual display of its own
# (a prefix in build/measure). Numbers, not pass/fail. BUILD-DIR defaults to build/win-x64
# (built before: VeLu, jawssim, e2e_inspector, velupack).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/win-x64}
export VELU_WINEPREFIX=$PWD/build/measure/wineprefix
mkdir -p "$VELU_WINEPREFIX"
trap 'scripts/wine-prefix.sh cleanup' EXIT
scripts/wine-prefix.sh setup
( . scripts/wine-env.sh && python3 scripts/measure-install.py --build "$build" "${@:2}" )
