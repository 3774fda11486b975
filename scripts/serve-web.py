#!/usr/bin/env python3
"""Serves build/web/ on localhost for `make serve-web`.

Sends the two headers that make the page cross-origin isolated (Cross-Origin-Opener-Policy and
Cross-Origin-Embedder-Policy), so that the program may compute on several threads, and asks the
browser not to keep stale copies. Prints the address, then serves until Ctrl-C.

Usage: serve-web.py [--port N] [--folder DIR] [--no-isolation]
"""
import argparse
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    isolated = True
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript",
                             ".webmanifest": "application/manifest+json"})

    def end_headers(self):
        if self.isolated:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description="Serves TROLLDYP's web page on localhost.")
    parser.add_argument("--port", type=int, default=int(os.environ.get("PORT", "8080")))
    parser.add_argument("--folder", default=os.path.join(os.path.dirname(__file__), "..", "build", "web"))
    parser.add_argument("--no-isolation", action="store_true",
                        help="leave the isolation headers out (the page then computes on one thread)")
    args = parser.parse_args()
    folder = os.path.abspath(args.folder)
    if not os.path.isfile(os.path.join(folder, "index.html")):
        sys.exit(f"serve-web: {folder} holds no index.html; run make web first")
    Handler.isolated = not args.no_isolation
    handler = functools.partial(Handler, directory=folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    except OSError as error:
        sys.exit(f"serve-web: cannot serve on port {args.port}: {error.strerror}")
    print(f"TROLLDYP: http://localhost:{server.server_address[1]}/  (Ctrl-C ends)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
