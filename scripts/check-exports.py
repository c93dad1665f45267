#!/usr/bin/env python3
"""Fails when libvqplatform exports a symbol that no public header marks VQ_API.

The library is built with hidden visibility; what is left in its dynamic symbol table must be
the calls declared VQ_API in the platform's public headers (platform/*/*.h, not *-internal.h),
the type information and virtual tables of classes so marked, and what the C++ runtime's own
templates instantiate in the std namespace (their visibility is the standard library's).
A VQ_API in an internal header is a fault too.
Usage: check-exports.py LIBRARY SOURCE-ROOT
"""
import pathlib
import re
import subprocess
import sys

library, root = sys.argv[1], pathlib.Path(sys.argv[2])

# Names declared VQ_API: the identifier before the first "(" of the declaration, or the last
# identifier of a variable or class declaration.
marked, faults = set(), []
for header in sorted(root.glob("platform/**/*.h")):
    text = re.sub(r"//[^\n]*", "", header.read_text())
    for match in re.finditer(r"\bVQ_API\b([^;{]*)", text):
        declaration = match.group(1)
        if header.name == "vq-api.h":
            continue
        name = re.search(r"(\w+)\s*\(", declaration) or re.search(r"(\w+)\s*(?:=.*)?$", declaration.strip())
        if header.name.endswith("-internal.h"):
            faults.append(f"{header.relative_to(root)}: VQ_API in an internal header")
        elif name:
            marked.add(name.group(1))

nm = subprocess.run(["nm", "-D", "--defined-only", "--format=posix", library], check=True,
                    capture_output=True, text=True).stdout
mangled = [line.split()[0] for line in nm.splitlines() if line.strip()]
demangled = subprocess.run(["c++filt"], input="\n".join(mangled), check=True,
                           capture_output=True, text=True).stdout.splitlines()

linker_made = {"_init", "_fini", "_edata", "_end", "__bss_start"}
exported = 0
for symbol, plain in zip(mangled, demangled):
    if symbol in linker_made:
        continue
    exported += 1
    subject = re.sub(r"^(typeinfo name for|typeinfo for|vtable for) ", "", plain)
    # An unoptimised build keeps function templates out of line, and their demangled names begin
    # with the return type ("bool std::__detail::...").
    subject_without_return = re.sub(r"^(?:(?:unsigned|signed|const) )*\w+[*&]* (?=\w+::)", "",
                                    subject)
    if subject_without_return.startswith(("std::", "__gnu_cxx::")):
        continue
    # AddressSanitizer's one-definition indicator of an exported global goes with the global.
    subject = re.sub(r"^__odr_asan\.", "", subject)
    # The unqualified name, without parameters or template arguments.
    name = re.sub(r"\[abi:\w+\]", "", subject)
    name = re.sub(r"\(.*$", "", name)
    name = re.sub(r"<.*$", "", name).split("::")[-1]
    if name not in marked:
        faults.append(f"exported but not marked VQ_API in a public header: {plain}")

for fault in faults:
    print(fault)
print(f"{exported} exported symbols, {len(marked)} names marked VQ_API, {len(faults)} faults")
sys.exit(1 if faults or exported == 0 else 0)
