#!/usr/bin/env python3
"""Checks that includes point down the layers only.

Reads the layer list the build wrote (one line per library: target, folder, include prefix, the
libraries it links) and every source file of every layer folder; an include of a header that
belongs to a layer the file's own layer does not stand on (directly or through the layers below)
is reported as FILE:LINE and the check fails. Includes that name no layer (system headers, files
beside the includer) are not the check's business.

    check_layers.py LAYERS_FILE SOURCE_DIR
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def read_layers(path):
    layers = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) < 3:
                continue
            target, folder, prefix = parts[:3]
            links = [l for l in (parts[3].split(",") if len(parts) > 3 else []) if l]
            layers[target] = {"folder": folder.rstrip("/"), "prefix": prefix.rstrip("/"), "links": links}
    return layers


def below(layers, target):
    """Every layer that `target` stands on, through its links."""
    seen, todo = set(), list(layers[target]["links"])
    while todo:
        t = todo.pop()
        if t in seen or t not in layers:
            continue
        seen.add(t)
        todo.extend(layers[t]["links"])
    return seen


def longest_match(candidates, path):
    """The target whose path (folder or prefix) is the longest leading part of `path`."""
    best, best_len = None, -1
    for target, key in candidates:
        if (path == key or path.startswith(key + "/")) and len(key) > best_len:
            best, best_len = target, len(key)
    return best


def violations(layers, source_dir):
    folders = [(t, l["folder"]) for t, l in layers.items()]
    prefixes = [(t, l["prefix"]) for t, l in layers.items()]
    found = []
    for target, layer in sorted(layers.items()):
        allowed = below(layers, target) | {target}
        top = os.path.join(source_dir, layer["folder"])
        for root, _dirs, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(root, name)
                rel = os.path.relpath(path, source_dir)
                if longest_match(folders, rel) != target:
                    continue   # a file of a nested layer (engine/sdl inside engine) is its own
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, text in enumerate(f, 1):
                        m = INCLUDE.match(text)
                        if not m:
                            continue
                        owner = longest_match(prefixes, m.group(1))
                        if owner is not None and owner not in allowed:
                            found.append(f"{rel}:{number}: {layer['prefix']} ({target}) includes "
                                         f'"{m.group(1)}" of {owner}, which it does not stand on')
    return found


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    layers = read_layers(argv[1])
    if not layers:
        print(f"no layers in {argv[1]}", file=sys.stderr)
        return 2
    found = violations(layers, argv[2])
    for line in found:
        print(line)
    print(f"{len(layers)} layers checked, {len(found)} includes against the direction")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
