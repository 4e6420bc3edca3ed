#!/usr/bin/env bash
# measure-window.sh [BUILD-DIR]: prints the wizard's start-up time to a readable welcome page and
# its processor time while idle, under Wine on a virtual display of its own (a prefix in
# build/measure). Numbers, not pass/fail. BUILD-DIR defaults to build/win-x64 (built before).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/win-x64}
export VELU_WINEPREFIX=$PWD/build/measure/wineprefix
mkdir -p "$VELU_WINEPREFIX"
trap 'scripts/wine-prefix.sh cleanup' EXIT
scripts/wine-prefix.sh setup
( . scripts/wine-env.sh && python3 scripts/measure-window.py --build "$build" )
