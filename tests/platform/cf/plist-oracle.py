#!/usr/bin/env python3
# Checks the property-list writer against Python's plistlib: each fixture is rewritten by
# the layer's round-trip tool, and plistlib must read the same value from both files.
import os
import plistlib
import subprocess
import sys
import tempfile

tool, data = sys.argv[1], sys.argv[2]
failed = 0
for name in ("plistlib-written.plist", "hand-written.plist"):
    source = os.path.join(data, name)
    with tempfile.TemporaryDirectory() as folder:
        written = os.path.join(folder, "out.plist")
        subprocess.run([tool, source, written], check=True)
        with open(source, "rb") as f:
            expected = plistlib.load(f)
        with open(written, "rb") as f:
            got = plistlib.load(f)
    if got != expected:
        print(f"{name}: plistlib reads a different value\n{got}\n!=\n{expected}")
        failed += 1
print(f"{2 - failed} passed, {failed} failed")
sys.exit(1 if failed else 0)
