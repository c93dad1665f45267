#!/usr/bin/env python3
"""Fails when a program or library names a shared library it must not load at start.

Usage: check-needed.py PATTERN FILE... [--needs FILE...]
Each FILE before --needs must have no DT_NEEDED entry containing PATTERN (as readelf -d lists
them); each FILE after it must have one, which shows that the check sees such entries at all.
"""
import subprocess
import sys


def needed(path):
    listing = subprocess.run(["readelf", "-d", "-W", path], check=True, stdout=subprocess.PIPE,
                             text=True).stdout
    return [line.split("[", 1)[1].rstrip("]") for line in listing.splitlines()
            if "(NEEDED)" in line and "[" in line]


def main():
    pattern, files = sys.argv[1], sys.argv[2:]
    split = files.index("--needs") if "--needs" in files else len(files)
    failed = False
    for position, path in enumerate(files):
        if position == split:
            continue
        found = [name for name in needed(path) if pattern in name]
        if position < split and found:
            print(f"{path} needs {', '.join(found)}")
            failed = True
        if position > split and not found:
            print(f"{path} needs no library matching {pattern}")
            failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
