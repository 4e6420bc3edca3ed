#!/bin/sh
# legacy_stub_test.sh VELUPACK LEGACY_TEST FIXTURE_DIR WORK_DIR: builds the language pack of
# FIXTURE_DIR with today's velupack, then lets the installer of before language files read it.
set -eu
velupack=$1 legacy=$2 fixture=$3 work=$4
rm -rf "$work"
mkdir -p "$work"
# Any stub without a package will do: the old reader searches the marker, not the image.
printf 'MZ stand-in for VeLu.exe\n' >"$work/VeLu.exe"
"$velupack" build "$fixture/langpack.ini" -o "$work/Setup.exe" --stub "$work/VeLu.exe" >"$work/build.txt"
exec "$legacy" "$work/Setup.exe" "$fixture"
