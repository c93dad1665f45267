#!/usr/bin/env python3
"""Fails when a file includes another component's *-internal.h header.

A component is the folder of the header (platform/toolkit, credentials, pane-framework, ...).
Its *-internal.h headers may be included by the files of that folder and by its tests (the
same path under tests/), and never by a public header, which would hand them on to every
includer. Usage: check-internal-includes.py [SOURCE-ROOT]
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
include = re.compile(r'^\s*#\s*include\s+"([^"]+-internal\.h)"', re.M)
skipped = {"build", "out", ".git"}

faults = []
for path in sorted(root.rglob("*")):
    rel = path.relative_to(root)
    if rel.parts[0] in skipped or path.suffix not in {".h", ".cc", ".cpp", ".c"}:
        continue
    for header in include.findall(path.read_text(errors="replace")):
        resolved = header if (root / header).exists() else str(rel.parent / header)
        component = pathlib.PurePosixPath(resolved).parent
        owner = rel.parent
        inside = owner == component or owner.is_relative_to(pathlib.PurePosixPath("tests") / component)
        if not inside:
            faults.append(f"{rel}: includes {resolved}, internal to {component}/")
        elif path.suffix == ".h" and not path.name.endswith("-internal.h") and owner == component:
            faults.append(f"{rel}: a public header includes the internal {resolved}")

for fault in faults:
    print(fault)
print(f"{len(faults)} internal includes out of place")
sys.exit(1 if faults else 0)
