#!/usr/bin/env python3
"""Finishes the browser build's site folder: the manifest, icons and service worker beside the
game, the build's version (build.json), and a gzip (and, with the brotli package, a brotli) copy
of every file worth compressing, which scripts/web/serve.py sends to browsers that take it.

    site.py SITE_DIR [--web-dir web]   (run by the web build after each link)

The version is a hash of the site's files, so the service worker changes exactly when something
a player downloads does, and the browser then fetches the new build in the background.
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

# Kinds of file that shrink when compressed; PNG pictures already are.
COMPRESSIBLE = (".html", ".js", ".wasm", ".data", ".json", ".webmanifest", ".css", ".txt", ".svg")
# Written here, so not part of what the version covers.
GENERATED = ("sw.js", "build.json")


def site_files(site):
    """The files a player downloads, relative to the site, in a stable order."""
    found = []
    for folder, dirs, files in os.walk(site):
        dirs.sort()
        for name in sorted(files):
            if name.endswith((".gz", ".br")):
                continue
            found.append(os.path.relpath(os.path.join(folder, name), site).replace(os.sep, "/"))
    return found


def compress(path, brotli):
    """Writes path.gz (and path.br) unless they are already newer than path. Returns their sizes."""
    sizes = {}
    mtime = os.path.getmtime(path)
    gz = path + ".gz"
    if not os.path.exists(gz) or os.path.getmtime(gz) < mtime:
        with open(path, "rb") as src, open(gz + ".tmp", "wb") as raw:
            with gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as out:
                shutil.copyfileobj(src, out)
        os.replace(gz + ".tmp", gz)
    sizes["gzip"] = os.path.getsize(gz)
    if brotli:
        br = path + ".br"
        if not os.path.exists(br) or os.path.getmtime(br) < mtime:
            subprocess.run([brotli, "-q", "11", "-f", "-o", br + ".tmp", path], check=True)
            os.utime(br + ".tmp")  # brotli gives it the source's time; the server wants it newer
            os.replace(br + ".tmp", br)
        sizes["br"] = os.path.getsize(br)
    return sizes


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--web-dir", help="where manifest.webmanifest, sw.js and icons/ come from")
    args = parser.parse_args()
    site = args.site
    web = args.web_dir or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web")
    if not os.path.isfile(os.path.join(site, "index.html")):
        sys.exit(f"site: {site} has no index.html; build the game first")

    shutil.copyfile(os.path.join(web, "manifest.webmanifest"), os.path.join(site, "manifest.webmanifest"))
    shutil.copytree(os.path.join(web, "icons"), os.path.join(site, "icons"), dirs_exist_ok=True)
    files = [f for f in site_files(site) if f not in GENERATED]
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0")
        with open(os.path.join(site, name), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    version = digest.hexdigest()[:16]
    with open(os.path.join(site, "build.json"), "w") as f:
        json.dump({"version": version}, f)
        f.write("\n")
    with open(os.path.join(web, "sw.js")) as f:
        worker = f.read()
    worker = worker.replace("@SC_VERSION@", version).replace("@SC_FILES@", json.dumps(files + ["build.json"]))
    with open(os.path.join(site, "sw.js"), "w") as f:
        f.write(worker)

    brotli = shutil.which("brotli")
    raw = packed_gz = packed_br = 0
    for name in site_files(site):
        path = os.path.join(site, name)
        size = os.path.getsize(path)
        raw += size
        if name.endswith(COMPRESSIBLE) and size > 512:
            sizes = compress(path, brotli)
            packed_gz += sizes["gzip"]
            packed_br += sizes.get("br", size)
        else:
            packed_gz += size
            packed_br += size
    kib = lambda n: f"{n / 1024:.0f} KiB"  # noqa: E731
    line = f"web: site {site} (build {version}): {kib(raw)}, {kib(packed_gz)} with gzip"
    if brotli:
        line += f", {kib(packed_br)} with brotli"
    else:
        line += " (no brotli copies: the brotli package is not installed)"
    print(line)


if __name__ == "__main__":
    main()
