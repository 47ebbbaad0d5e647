#!/usr/bin/env python3
"""Lays out the browser build's site: the page, the WebAssembly module, the icons, the resources
and files.json (the resources the title needs first, then the rest), and the service worker
stamped with a version drawn from every file it keeps, so a new build is a new offline cache.
Files already in place with the same size and time are not copied again."""
import argparse
import hashlib
import json
import os
import shutil


def copy(source, target):
    try:
        s, t = os.stat(source), os.stat(target)
        if s.st_size == t.st_size and int(s.st_mtime) == int(t.st_mtime):
            return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(target), exist_ok=True)
    shutil.copy2(source, target)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--page", required=True, help="host/web/page")
    parser.add_argument("--module", nargs="+", required=True, help="tumbleroot.js and tumbleroot.wasm")
    parser.add_argument("--icons", required=True, help="the hicolor folder of tools/assets/icons.py")
    parser.add_argument("--resources", nargs="+", required=True, help="folders of resources, later ones win")
    parser.add_argument("--first", required=True, help="the title's resources, one name a line")
    parser.add_argument("--font-table", help="the game's font table (resources/fonts/font_table.txt)")
    parser.add_argument("--font-dir", default="/usr/share/fonts/truetype", help="where the table's files are")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    out = args.out
    os.makedirs(out, exist_ok=True)
    for name in os.listdir(args.page):
        if name != "sw.js":
            copy(os.path.join(args.page, name), os.path.join(out, name))
    for path in args.module:
        copy(path, os.path.join(out, os.path.basename(path)))
    for size in (256, 512):
        copy(os.path.join(args.icons, f"{size}x{size}", "apps", "tumbleroot.png"), os.path.join(out, f"icon-{size}.png"))
    copy(os.path.join(args.icons, "..", "icon-192.png"), os.path.join(out, "icon-192.png"))

    names = {}
    for folder in args.resources:
        for root, _, files in os.walk(folder):
            for file in files:
                source = os.path.join(root, file)
                names[os.path.relpath(source, folder).replace(os.sep, "/")] = source
    # The font table and the files it names, under fonts/ (the renderer reads them, the page has no
    # fonts of the machine to offer). The faces the labels use come first; the fallbacks later.
    first_fonts = []
    if args.font_table:
        names["fonts/font_table.txt"] = args.font_table
        first_fonts.append("fonts/font_table.txt")
        with open(args.font_table, encoding="utf-8") as f:
            for line in f:
                fields = [field.strip() for field in line.split("|")]
                if line.lstrip().startswith("#") or len(fields) != 3:
                    continue
                source = os.path.join(args.font_dir, fields[2])
                if not os.path.isfile(source):
                    print(f"make_site.py: the font table names {fields[2]}, which is not in {args.font_dir}")
                    continue
                name = "fonts/" + fields[2]
                names[name] = source
                if fields[0].lower() != "fallback" and name not in first_fonts:
                    first_fonts.append(name)
    wanted = set(names)
    kept = os.path.join(out, "resources")
    for root, _, files in os.walk(kept):   # resources gone from the build go from the site too
        for file in files:
            path = os.path.join(root, file)
            if os.path.relpath(path, kept).replace(os.sep, "/") not in wanted:
                os.remove(path)
    for name, source in names.items():
        copy(source, os.path.join(kept, name))

    with open(args.first, encoding="utf-8") as f:
        first = [line.rstrip("\n") for line in f if line.strip() and line.rstrip("\n") in names]
    if not first:   # no list: everything is needed before the game starts
        first = sorted(names)
    first += [n for n in first_fonts if n not in first]
    rest = sorted(n for n in names if n not in set(first))

    digest = hashlib.sha256()
    listing = {"first": first, "rest": rest}
    digest.update(json.dumps(listing, sort_keys=True).encode())
    for name in sorted(os.listdir(out)):
        path = os.path.join(out, name)
        if os.path.isfile(path) and name not in ("sw.js", "files.json"):
            with open(path, "rb") as f:
                digest.update(name.encode() + b"\0" + f.read())
    for name in sorted(names):
        st = os.stat(names[name])
        digest.update(f"{name}\0{st.st_size}\0{int(st.st_mtime)}".encode())
    version = digest.hexdigest()[:16]
    listing["version"] = version
    with open(os.path.join(out, "files.json"), "w", encoding="utf-8") as f:
        json.dump(listing, f, indent=0)
    with open(os.path.join(args.page, "sw.js"), encoding="utf-8") as f:
        worker = f.read().replace("@SITE_VERSION@", version)
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)


if __name__ == "__main__":
    main()
