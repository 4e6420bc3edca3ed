#!/usr/bin/env bash
# http_test.sh WIN32_TESTS.exe: serves a folder over HTTP on the loopback (http_server.py, with
# its misbehaving servers) and runs the download tests against it (run through wine-run.sh,
# which sets up the Wine environment).
set -euo pipefail
tests=$1
root=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$root"' EXIT
printf '[Info]\r\nNew Date = 01/02/2027 10:00\r\n' > "$root/VeLu-1.0.QRN"
head -c 1500000 /dev/urandom > "$root/big.bin"
head -c 65536 /dev/urandom > "$root/bound.bin"
head -c 65537 /dev/urandom > "$root/past.bin"
. "$(dirname "$0")/http_server.sh"
start_http_server "$root"
# A port nobody listens on: taken from the system, then let go.
dead_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])')
VELU_TEST_HTTP="http://127.0.0.1:$port" \
VELU_TEST_HTTP_BOUND_MD5="$(md5sum < "$root/bound.bin" | cut -c1-32)" \
VELU_TEST_HTTP_DEAD_PORT=$dead_port \
VELU_TEST_HTTP_PROXIED="Z:${root//\//\\}\\proxied.log" \
  "$WINE64" "$tests" --gtest_filter='HttpTest.*:ProxyTest.*' </dev/null
