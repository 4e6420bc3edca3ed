#!/usr/bin/env python3
"""http_server.py PORT FOLDER: the test server of the Wine download tests, on 127.0.0.1:PORT.

Serves the files of FOLDER, and also acts as the proxy of a client that sends it whole
addresses ("GET http://host/name"): it then serves /name from FOLDER whatever the host, and
appends the host and path asked for to FOLDER/proxied.log. Servers that misbehave, by path:
  /silent    takes the request and never answers
  /trickle   announces 1,000 bytes and sends one every 100 ms
  /huge      announces 100 MB and sends them as fast as it can
  /endless   sends bytes as fast as it can, with no announced length, until the client leaves
"""

import http.server
import os
import sys
import time
import urllib.parse

FOLDER = None
CHUNK = b"x" * 65536


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=FOLDER, **kwargs)

    def log_message(self, *args):
        pass

    def do_GET(self):
        if self.path.startswith("http://") or self.path.startswith("https://"):
            parts = urllib.parse.urlsplit(self.path)
            with open(os.path.join(FOLDER, "proxied.log"), "a", encoding="utf-8") as log:
                log.write(f"{parts.hostname}{parts.path}\n")
            self.path = parts.path or "/"
        try:
            if self.path == "/silent":
                self.silent()
            elif self.path == "/trickle":
                self.stream(1000, 1, 0.1)
            elif self.path == "/huge":
                self.stream(100 * 1000 * 1000, len(CHUNK), 0)
            elif self.path == "/endless":
                self.stream(None, len(CHUNK), 0)
            else:
                super().do_GET()
        except (BrokenPipeError, ConnectionResetError):
            pass  # the client gave up, as it should

    def silent(self):
        # Until the client closes the connection.
        self.connection.settimeout(None)
        while self.connection.recv(4096):
            pass

    def stream(self, length, piece, pause):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if length is None:
            self.close_connection = True
        else:
            self.send_header("Content-Length", str(length))
        self.end_headers()
        sent = 0
        while length is None or sent < length:
            self.wfile.write(CHUNK[:piece])
            self.wfile.flush()
            sent += piece
            if pause:
                time.sleep(pause)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


def main():
    global FOLDER
    port, FOLDER = int(sys.argv[1]), os.path.abspath(sys.argv[2])
    Server(("127.0.0.1", port), Handler).serve_forever()  # until killed


if __name__ == "__main__":
    main()
