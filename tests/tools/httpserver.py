#!/usr/bin/env python3
"""A throwaway HTTP server for the update tests.

Serves the files of one folder on 127.0.0.1 at a free port and prints that
port as its first line on standard output. Paths that begin with a switch
behave differently:

  /_404/...          a 404 page with a few lines of HTML
  /_500/...          a 500 page with a few lines of HTML
  /_tofile/...       a redirect to file:///etc/hostname
  /_loop/...         a redirect to the same address, for ever
  /_redirect/N/...   N redirects in a row, then the file ...
  /_drip/...         the file's length announced, then one byte every 0.2 s;
                     after --drip-seconds the bytes stop, the connection
                     stays open and silent until the client gives up
  /_slow/...         the whole file, one byte every 0.2 s
  /_paced/...        the whole file in 8 pieces, 0.05 s apart
  /_short/...        the file's length announced 100 bytes longer than the
                     file, the file, then the connection closed
  /_stall/...        nothing at all: not even a status line, until the client
                     gives up
  /_big/N            N bytes, with their length announced
  /_bigstream/N      N bytes, without a length (the connection's end ends them)

The server ends on SIGTERM, when its parent process is gone, or after
--lifetime seconds.
"""

import argparse
import http.server
import os
import signal
import socketserver
import sys
import threading
import time
import urllib.parse


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."
    drip_seconds = 3.0

    def log_message(self, format, *args):  # keep test output quiet
        pass

    def send_body(self, status, body, content_type="application/octet-stream", length=True):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        if length:
            self.send_header("Content-Length", str(len(body)))
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        self.wfile.write(body)

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def error_page(self, status):
        body = ("<html>\r\n<head><title>%d</title></head>\r\n<body>\r\n<h1>Error %d</h1>\r\n"
                "</body>\r\n</html>\r\n" % (status, status)).encode()
        self.send_body(status, body, "text/html")

    def read_file(self, relative):
        path = os.path.normpath(os.path.join(self.root, relative.lstrip("/")))
        if not path.startswith(os.path.abspath(self.root)) or not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def drip(self, data, stop_after):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.flush()
        started = time.monotonic()
        for byte in data:
            if stop_after is not None and time.monotonic() - started > stop_after:
                break
            self.wfile.write(bytes([byte]))
            self.wfile.flush()
            time.sleep(0.2)
        else:
            return
        # Silent until the client hangs up (or a minute has passed).
        self.connection.settimeout(60)
        try:
            self.connection.recv(1)
        except OSError:
            pass
        self.close_connection = True

    def paced(self, data, pieces=8):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        step = max(1, -(-len(data) // pieces))
        for start in range(0, len(data), step):
            self.wfile.write(data[start:start + step])
            self.wfile.flush()
            time.sleep(0.05)

    def do_GET(self):
        path = urllib.parse.urlsplit(self.path).path
        parts = path.split("/", 2)  # "", first, rest
        switch = parts[1] if len(parts) > 1 else ""
        rest = parts[2] if len(parts) > 2 else ""
        try:
            if switch == "_404":
                self.error_page(404)
            elif switch == "_500":
                self.error_page(500)
            elif switch == "_tofile":
                self.redirect("file:///etc/hostname")
            elif switch == "_loop":
                self.redirect(self.path)
            elif switch == "_redirect":
                count, _, target = rest.partition("/")
                left = int(count)
                self.redirect("/" + target if left <= 1 else "/_redirect/%d/%s" % (left - 1, target))
            elif switch in ("_drip", "_slow"):
                data = self.read_file(rest)
                if data is None:
                    self.error_page(404)
                else:
                    self.drip(data, self.drip_seconds if switch == "_drip" else None)
            elif switch == "_paced":
                data = self.read_file(rest)
                if data is None:
                    self.error_page(404)
                else:
                    self.paced(data)
            elif switch == "_short":
                data = self.read_file(rest) or b""
                self.send_response(200)
                self.send_header("Content-Length", str(len(data) + 100))
                self.end_headers()
                self.wfile.write(data)
                self.wfile.flush()
                self.close_connection = True
            elif switch == "_stall":
                self.connection.settimeout(60)
                try:
                    self.connection.recv(1)
                except OSError:
                    pass
                self.close_connection = True
            elif switch in ("_big", "_bigstream"):
                self.send_body(200, b"x" * int(rest), length=(switch == "_big"))
            else:
                data = self.read_file(path)
                if data is None:
                    self.error_page(404)
                else:
                    self.send_body(200, data)
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def handle_error(self, request, client_address):
        # A client that hangs up (a time-out, an abandoned download) is expected.
        if not isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError)):
            super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--drip-seconds", type=float, default=3.0)
    parser.add_argument("--lifetime", type=float, default=600.0)
    args = parser.parse_args()

    Handler.root = os.path.abspath(args.root)
    Handler.drip_seconds = args.drip_seconds
    server = Server(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)

    parent = os.getppid()
    started = time.monotonic()

    def watchdog():
        while time.monotonic() - started < args.lifetime and os.getppid() == parent:
            time.sleep(0.5)
        server.shutdown()

    signal.signal(signal.SIGTERM, lambda *_: threading.Thread(target=server.shutdown).start())
    threading.Thread(target=watchdog, daemon=True).start()
    server.serve_forever(poll_interval=0.2)
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
