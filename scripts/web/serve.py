#!/usr/bin/env python3
"""Serves the browser build's site folder and prints the addresses to open.

Browsers refuse to load WebAssembly from file:// pages, so the game needs a server. This one sends
the .wasm with its own type (so it compiles while downloading), the compressed copies the build
made (brotli or gzip, whichever the browser takes), and validators (ETag) so a browser, and the
game's service worker, revalidate instead of downloading a file again. By default it listens on
127.0.0.1 only; --host opens it to a network (a phone on the same Wi-Fi).
"""
import argparse
import email.utils
import functools
import hashlib
import http.server
import ipaddress
import os
import socket
import subprocess
import sys


def local_addresses():
    """The machine's IPv4 addresses other than loopback, as a phone on its network reaches it."""
    found = []
    try:
        out = subprocess.run(["ip", "-4", "-o", "addr", "show", "up"], capture_output=True, text=True, timeout=5).stdout
        for line in out.splitlines():
            parts = line.split()
            if "inet" in parts:
                found.append(parts[parts.index("inet") + 1].split("/")[0])
    except (OSError, subprocess.SubprocessError):
        pass
    if not found:
        # Without iproute2: the address the machine would send from (no packet leaves).
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            try:
                s.connect(("192.0.2.1", 9))
                found.append(s.getsockname()[0])
            except OSError:
                pass
    return [a for a in dict.fromkeys(found) if not ipaddress.ip_address(a).is_loopback]


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".html": "text/html; charset=utf-8",
        ".json": "application/json",
        ".webmanifest": "application/manifest+json",
    }
    # Compressed copies the build wrote, best first, by the name the browser gives the encoding.
    encodings = (("br", ".br"), ("gzip", ".gz"))
    etags = {}  # (path, size, mtime) -> the file's ETag

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?")[0].endswith("/"):
                return super().send_head()  # the redirect to the folder's address
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "File not found")
            return None
        wanted = {e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")}
        encoding, body = None, path
        for name, suffix in self.encodings:
            if name in wanted and os.path.isfile(path + suffix) and os.path.getmtime(path + suffix) >= os.path.getmtime(path):
                encoding, body = name, path + suffix
                break
        stat = os.stat(body)
        etag = self.etag_of(body, stat)
        # Always revalidated: an unchanged file costs a 304, a new build is seen at once.
        if etag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.send_common(etag, encoding)
            self.end_headers()
            return None
        f = open(body, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.send_common(etag, encoding)
        self.end_headers()
        return f

    def send_common(self, etag, encoding):
        self.send_header("ETag", etag)
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)

    def etag_of(self, path, stat):
        key = (path, stat.st_size, stat.st_mtime_ns)
        if key not in self.etags:
            digest = hashlib.sha256()
            with open(path, "rb") as f:
                for chunk in iter(lambda: f.read(1 << 20), b""):
                    digest.update(chunk)
            self.etags[key] = f'"{digest.hexdigest()[:20]}"'
        return self.etags[key]

    def end_headers(self):
        # Isolation lets a later build use shared memory; this one does not need it. Browsers
        # honour it only on a secure origin (https or localhost) and complain on a plain LAN one.
        host = (self.headers.get("Host") or "").rsplit(":", 1)[0].strip("[]")
        if host in ("localhost", "127.0.0.1", "::1"):
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site", help="the folder to serve (build-web/site)")
    parser.add_argument("--port", type=int, default=8080, help="0 picks a free port")
    parser.add_argument("--host", default="127.0.0.1",
                        help="the address to listen on: 127.0.0.1 (this machine only, the default), "
                             "0.0.0.0 (every network this machine is on) or one of its addresses")
    parser.add_argument("--verbose", action="store_true", help="log every request")
    parser.add_argument("--check-options", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.check_options:
        return
    handler = functools.partial(Handler, directory=args.site)
    try:
        server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
    except (OSError, OverflowError) as e:
        sys.exit(f"serve: cannot listen on {args.host}:{args.port} ({getattr(e, 'strerror', None) or e}); "
                 "try --port 0, or --host with an address of this machine")
    server.verbose = args.verbose
    port = server.server_address[1]
    host = ipaddress.ip_address(server.server_address[0])
    if host.is_loopback:
        print(f"Stick City for the browser: http://{host}:{port}/", flush=True)
        print("(this machine only; ./play --web --host 0.0.0.0 lets a phone on the same network open it)", flush=True)
    else:
        addresses = local_addresses() if host.is_unspecified else [str(host)]
        print(f"warning: anyone on the network at {args.host} can open the game while this server runs.", flush=True)
        print("Stick City for the browser, for a phone on the same network:", flush=True)
        for a in addresses:
            print(f"  http://{a}:{port}/", flush=True)
        if host.is_unspecified:
            print(f"  http://127.0.0.1:{port}/ (on this machine)", flush=True)
        if not addresses:
            print("  (this machine has no network address but loopback)", flush=True)
    print("Ctrl-C stops the server.", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
