#!/usr/bin/env bash
# Installs what is missing, builds every preset and runs every suite through CTest:
#   unit (host, and again with ASan+UBSan), fuzz (clang, a short run of each target),
#   win32 (the Windows backend under Wine), e2e (the real installer under Wine, keyboard only).
# Exit code 0 only when everything passes.
set -uo pipefail
cd "$(dirname "$0")"
./scripts/setup-deps.sh || exit 1

jobs=$(nproc)
status=0
log_dir=build/logs
mkdir -p "$log_dir"

build() {  # build PRESET
  local preset=$1
  if ! { cmake --preset "$preset" -Wno-dev >"$log_dir/$preset-configure.log" 2>&1 &&
         cmake --build --preset "$preset" -j "$jobs" >"$log_dir/$preset-build.log" 2>&1; }; then
    echo "BUILD FAILED: $preset (see $log_dir/$preset-*.log)"
    tail -n 40 "$log_dir/$preset-build.log" "$log_dir/$preset-configure.log" 2>/dev/null
    status=1
    return 1
  fi
}

run() {  # run PRESET [ctest args...]
  local preset=$1; shift
  echo "== $preset: ctest $*"
  ctest --test-dir "build/$preset" --output-on-failure --no-tests=error "$@" || status=1
}

build host && run host -L unit -j "$jobs"
build host-asan && run host-asan -L unit -j "$jobs"
build fuzz && run fuzz -L fuzz -j "$jobs"
build win-x86 && run win-x86 -L win32
build win-x64 && run win-x64 -L 'win32|e2e'

if [ "$status" -eq 0 ]; then echo "test.sh: every suite passed"; else echo "test.sh: FAILURES"; fi
exit "$status"
