#!/usr/bin/env bash
# http_test.sh WIN32_TESTS.exe: serves a folder over HTTP on the loopback and runs the download
# tests against it (run through wine-run.sh, which sets up the Wine environment).
set -euo pipefail
tests=$1
root=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$root"' EXIT
printf '[Info]\r\nNew Date = 01/02/2027 10:00\r\n' > "$root/VeLu-1.0.QRN"
head -c 1500000 /dev/urandom > "$root/big.bin"
. "$(dirname "$0")/http_server.sh"
start_http_server "$root"
VELU_TEST_HTTP="http://127.0.0.1:$port" VELU_TEST_HTTP_MD5="$(md5sum < "$root/big.bin" | cut -c1-32)" \
  "$WINE64" "$tests" --gtest_filter='HttpTest.*' </dev/null
