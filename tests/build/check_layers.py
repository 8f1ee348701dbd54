#!/usr/bin/env python3
"""Checks the includes between the folders of src/ against the repository's table of layers.

  check_layers.py TABLE SRC

Prints each include that the table does not allow ("src/x/f.cpp:12: x may not include y/g.h"),
each folder of src/ the table does not name, and each circle among the folders the table
allows; exits 1 when there was any, 0 with "layers: ok" otherwise.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"')


def read_table(path):
    allowed = {}
    with open(path, encoding="utf-8") as table:
        for line in table:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            folder, _, others = line.partition(":")
            allowed[folder.strip()] = set(others.split())
    return allowed


def circles(allowed):
    """Each circle once, as the folders along it from its first in the table's order."""
    order = list(allowed)
    found = []
    seen = set()

    def walk(path):
        for nxt in sorted(allowed.get(path[-1], ()), key=lambda f: order.index(f) if f in order else len(order)):
            if nxt == path[0]:
                key = frozenset(path)
                if key not in seen:
                    seen.add(key)
                    found.append(path + [nxt])
            elif nxt not in path and nxt in allowed and order.index(nxt) > order.index(path[0]):
                walk(path + [nxt])

    for start in order:
        walk([start])
    return found


def main(table_path, src):
    allowed = read_table(table_path)
    faults = []
    folders = sorted(d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)))
    for folder in folders:
        if folder not in allowed:
            faults.append(f"{folder}: not in the table")
    for folder in folders:
        for directory, _, files in sorted(os.walk(os.path.join(src, folder))):
            for name in sorted(files):
                path = os.path.join(directory, name)
                with open(path, encoding="utf-8") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = match.group(1)
                        if target == folder or target not in folders:
                            continue
                        if target not in allowed.get(folder, set()):
                            shown = os.path.relpath(path, os.path.dirname(os.path.normpath(src)))
                            included = line.split('"')[1]
                            faults.append(f"{shown}:{number}: {folder} may not include {included}")
    for circle in circles(allowed):
        faults.append("circle: " + " -> ".join(circle))
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("layers: ok")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
