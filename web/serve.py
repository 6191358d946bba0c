#!/usr/bin/env python3
"""Serves the browser build's folder on this machine only (127.0.0.1).

Used by scripts/play-web, and by the browser tests, which also take what a page sends back: POST
/upload/NAME stores the body as NAME in the upload folder, POST /done?status=N marks the run ended.
"""
import argparse
import http.server
import os
import sys
import threading
import urllib.parse


class PageServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, folder, port=0, extra=None, uploads=None):
        self.folder = os.path.realpath(folder)
        self.extra = {k: os.path.realpath(v) for k, v in (extra or {}).items()}  # URL prefix -> folder
        self.uploads = os.path.realpath(uploads) if uploads else None
        self.done = threading.Event()
        self.status = None
        super().__init__(("127.0.0.1", port), Handler)

    @property
    def address(self):
        return "http://127.0.0.1:%d/" % self.server_address[1]


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    def translate_path(self, path):
        path = urllib.parse.unquote(urllib.parse.urlsplit(path).path)
        for prefix, folder in self.server.extra.items():
            if path.startswith("/" + prefix + "/"):
                return self.inside(folder, path[len(prefix) + 2:])
        return self.inside(self.server.folder, path.lstrip("/"))

    @staticmethod
    def inside(folder, relative):
        # Never a file outside the folder, whatever the address says.
        full = os.path.realpath(os.path.join(folder, relative))
        return full if full == folder or full.startswith(folder + os.sep) else os.path.join(folder, ".missing")

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def do_POST(self):
        url = urllib.parse.urlsplit(self.path)
        body = self.rfile.read(int(self.headers.get("Content-Length") or 0))
        if self.server.uploads and url.path.startswith("/upload/"):
            target = self.inside(self.server.uploads, urllib.parse.unquote(url.path[len("/upload/"):]))
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as f:
                f.write(body)
        elif self.server.uploads and url.path == "/done":
            query = urllib.parse.parse_qs(url.query)
            self.server.status = int(query.get("status", ["1"])[0])
            self.server.done.set()
        else:
            self.send_error(404)
            return
        self.send_response(204)
        self.end_headers()

    def log_message(self, format, *args):
        if not self.server.uploads:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=int(os.environ.get("PORT", "0")))
    args = parser.parse_args()
    server = PageServer(args.folder, args.port)
    print("Doodle Drive is served at %s (Ctrl+C stops it)" % server.address, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
