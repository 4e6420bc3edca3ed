#!/usr/bin/env bash
# http_test.sh WIN32_TESTS.exe: serves a folder over HTTP on the loopback and runs the download
# tests against it (run through wine-run.sh, which sets up the Wine environment).
set -euo pipefail
tests=$1
root=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$root"' EXIT
printf '[Info]\r\nNew Date = 01/02/2027 10:00\r\n' > "$root/VeLu-1.0.QRN"
head -c 1500000 /dev/urandom > "$root/big.bin"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root" </dev/null >/dev/null 2>&1 &
server=$!
for _ in $(seq 1 100); do
  python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break
  sleep 0.1
done
VELU_TEST_HTTP="http://127.0.0.1:$port" VELU_TEST_HTTP_MD5="$(md5sum < "$root/big.bin" | cut -c1-32)" \
  "$WINE64" "$tests" --gtest_filter='HttpTest.*' </dev/null
