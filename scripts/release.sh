#!/usr/bin/env bash
# scripts/release.sh [--out DIR] [--x64-build DIR] [--x86-build DIR]: makes the release archive
# DIR/velu-VERSION-windows.zip (DIR is build/release by default) and its SHA-256 beside it
# (velu-VERSION-windows.zip.sha256, as sha256sum writes it). The archive holds velupack.exe and
# VeLu.exe for 64-bit Windows, the same pair for 32-bit Windows in 32-bit\, README.md, LICENSE
# and examples\.
# The four programs are built in the win-x64 and win-x86 build folders (configured first when
# they are new); what is built already is reused. VERSION is the project's (CMakeLists.txt).
# The same sources give the same archive: entries in name order, each dated the last commit
# (or SOURCE_DATE_EPOCH when set), no owner or permission of the machine that made it.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/release
x64=build/win-x64
x86=build/win-x86
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out=$2; shift 2 ;;
    --x64-build) x64=$2; shift 2 ;;
    --x86-build) x86=$2; shift 2 ;;
    *) echo "usage: scripts/release.sh [--out DIR] [--x64-build DIR] [--x86-build DIR]" >&2; exit 2 ;;
  esac
done
./scripts/setup-deps.sh
jobs=$(nproc)
mkdir -p "$out"
out=$(cd "$out" && pwd)

cache_value() {  # cache_value BUILD_DIR NAME
  sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}

build() {  # build PRESET BUILD_DIR
  local preset=$1 dir=$2 log="$out/$1-build.log"
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    if [ "$dir" != "build/$preset" ]; then
      echo "release.sh: $dir is not a configured build folder (cmake --preset $preset)" >&2
      exit 1
    fi
    echo "* Configuring $preset"
    cmake --preset "$preset" -Wno-dev >"$log" 2>&1 || { tail -n 30 "$log"; exit 1; }
  fi
  # The release programs: size-optimised, stripped.
  if [ "$(cache_value "$dir" CMAKE_BUILD_TYPE)" != MinSizeRel ]; then
    echo "release.sh: $dir is not a MinSizeRel build (use the $preset preset)" >&2
    exit 1
  fi
  echo "* Building VeLu.exe and velupack.exe in $dir"
  cmake --build "$dir" -j "$jobs" --target VeLu velupack >>"$log" 2>&1 || { tail -n 30 "$log"; exit 1; }
}
build win-x64 "$x64"
build win-x86 "$x86"

version=$(cache_value "$x64" CMAKE_PROJECT_VERSION)
if [ -z "$version" ] || [ "$version" != "$(cache_value "$x86" CMAKE_PROJECT_VERSION)" ]; then
  echo "release.sh: the two build folders disagree on the version (\"$version\"): build them again" >&2
  exit 1
fi

# Never ship a program that would load a DLL planted beside it.
./scripts/check-imports.sh "$x64/src/VeLu.exe" x86_64-w64-mingw32-objdump >/dev/null
./scripts/check-imports.sh "$x64/tools/velupack/velupack.exe" x86_64-w64-mingw32-objdump >/dev/null
./scripts/check-imports.sh "$x86/src/VeLu.exe" i686-w64-mingw32-objdump >/dev/null
./scripts/check-imports.sh "$x86/tools/velupack/velupack.exe" i686-w64-mingw32-objdump >/dev/null

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || stat -c %Y CMakeLists.txt)
fi
entries=(
  "VeLu.exe=$x64/src/VeLu.exe"
  "velupack.exe=$x64/tools/velupack/velupack.exe"
  "32-bit/VeLu.exe=$x86/src/VeLu.exe"
  "32-bit/velupack.exe=$x86/tools/velupack/velupack.exe"
  "README.md=README.md"
  "LICENSE=LICENSE"
)
# The sample pack as the repository holds it (files left in the folder by hand stay out).
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  while IFS= read -r -d '' f; do entries+=("$f=$f"); done < <(git ls-files -z examples)
else
  while IFS= read -r -d '' f; do entries+=("$f=$f"); done < <(find examples -type f -print0)
fi

zip="$out/velu-$version-windows.zip"
python3 scripts/release_archive.py "$zip" "$SOURCE_DATE_EPOCH" "${entries[@]}"
echo "* $zip"
cat "$zip.sha256"
