# Sourced by the Wine tests that download: start_http_server FOLDER serves FOLDER (and the
# misbehaving servers of http_server.py) on a free port of the loopback and returns once it
# answers; sets $port and $server (the server's process).
start_http_server() {
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0))
print(s.getsockname()[1])')
  python3 "$(dirname "${BASH_SOURCE[0]}")/http_server.py" "$port" "$1" </dev/null >/dev/null 2>&1 &
  server=$!
  for _ in $(seq 1 100); do
    if python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null
    then
      return 0
    fi
    sleep 0.1
  done
  echo "the test server did not start" >&2
  return 1
}
