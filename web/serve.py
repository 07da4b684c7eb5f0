#!/usr/bin/env python3
"""Serves the built page on 127.0.0.1 for the browser tests.

    serve.py PAGE_FOLDER EXTRA_FOLDER [PORT]

Files come from PAGE_FOLDER (build-web/) first, else from EXTRA_FOLDER (the
repository, for the replays a test names). Prints the port (PORT, or one
free), then serves until killed.
"""
import http.server
import os
import sys

page_folder, extra_folder = (os.path.realpath(a) for a in sys.argv[1:3])
port = int(sys.argv[3]) if len(sys.argv) > 3 else 0


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript", ".data": "application/octet-stream"}

    def translate_path(self, path):
        for folder in (page_folder, extra_folder):
            self.directory = folder
            local = super().translate_path(path)
            if os.path.realpath(local).startswith(folder + os.sep) and os.path.exists(local):
                return local
        self.directory = page_folder
        return super().translate_path(path)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
