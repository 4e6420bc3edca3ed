#!/usr/bin/env bash
# ./run.sh: sets up what is missing, builds, packs examples/ into a Setup.exe, lays out a
# simulated JAWS in a private Wine prefix and opens the installer there.
# - With a DISPLAY of yours set, the wizard opens on it for you to use; run.sh ends with it.
# - Without one, it runs on a virtual display and installs the sample pack with the keyboard
#   alone, as a user would (after backing up an older script of the user's, into the running
#   JAWS 2024, restarting it): run.sh prints what each page shows and where the focus is, every
#   message box, the progress list, the final message and what the run changed in Default.Jss,
#   and saves a screenshot of each step.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup-deps.sh
jobs=$(nproc)
out=$PWD/build/run
mkdir -p "$out"

echo "* Building (logs in $out)"
{ cmake --preset host -Wno-dev && cmake --build --preset host -j "$jobs" --target velupack; } \
  >"$out/build-host.log" 2>&1 || { tail -n 30 "$out/build-host.log"; exit 1; }
# The installer, the simulated JAWS and the reader of windows the walk needs (not the tests).
{ cmake --preset win-x64 -Wno-dev &&
  cmake --build --preset win-x64 -j "$jobs" --target VeLu jawssim e2e_inspector; } \
  >"$out/build-win.log" 2>&1 || { tail -n 30 "$out/build-win.log"; exit 1; }

win=$PWD/build/win-x64
velupack=$PWD/build/host/tools/velupack/velupack
echo "* Packing examples/ with velupack"
"$velupack" build examples/notepad.ini -o "$out/Setup.exe" --stub "$win/src/VeLu.exe"
"$velupack" inspect "$out/Setup.exe"

export VELU_WINEPREFIX=$out/wineprefix
trap 'scripts/wine-prefix.sh cleanup' EXIT
if [ -n "${DISPLAY:-}" ]; then
  echo "* Preparing the Wine prefix and the simulated JAWS; the wizard opens on $DISPLAY"
  scripts/wine-prefix.sh prefix
  tools/jawssim/install-sim.sh "$VELU_WINEPREFIX" --running 2024 --bin "$win/tools/jawssim"
  ( . scripts/wine-env.sh && python3 scripts/demo.py --setup "$out/Setup.exe" --interactive ) || true
  exit 0
fi
echo "* Preparing the Wine prefix, the virtual display and the simulated JAWS"
scripts/wine-prefix.sh setup
tools/jawssim/install-sim.sh "$VELU_WINEPREFIX" --running 2024 --bin "$win/tools/jawssim"

# Straight to the terminal (not through wine-run.sh) so that each step prints as it happens.
( . scripts/wine-env.sh && python3 scripts/demo.py --velu "$win/src/VeLu.exe" --setup "$out/Setup.exe" \
  --inspector "$win/tests/e2e/e2e_inspector.exe" --build-dir "$out" )
echo "* Screenshots: $out/e2e-screens"
