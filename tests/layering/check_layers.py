#!/usr/bin/env python3
"""Checks that the house keeps its layers.

    check_layers.py <source dir> <layer roots> <compiler> <definitions, comma-separated>

The house, stated here on its own so that a build file that widens a layer
fails this check too:

    framework <- controls
    framework <- app <- engine
    wizard on top of them, program (Setup.exe) on top of everything

1. Every '#include "<folder>/..."' of a layer names its own folder or one it
   may use (headers too, which no build compiles on their own).
2. Each layer's include root (<layer roots>/<layer>, made by the build) shows
   exactly the folders the layer may use.
3. The compiler proves it: against a layer's root, a file that includes a
   header of any folder the layer may not use fails; one that includes every
   header of the layer itself succeeds.

Prints each fault and exits 1 when there is one.
"""
import os
import re
import subprocess
import sys
import tempfile

USES = {
    "framework": [],
    "controls": ["framework"],
    "app": ["framework"],
    "engine": ["framework", "app"],
    # resources/ holds no code: only the ids the pages share with the library.
    "wizard": ["framework", "controls", "app", "engine", "resources"],
    "program": ["framework", "controls", "app", "engine", "wizard", "resources"],
}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/([^"]+)"')
SOURCE_SUFFIXES = (".h", ".cpp", ".rc")


def sources(source_dir, folder):
    root = os.path.join(source_dir, folder)
    for name in sorted(os.listdir(root)):
        if name.endswith(SOURCE_SUFFIXES):
            yield os.path.join(root, name)


def headers(source_dir, folder):
    return [os.path.basename(p) for p in sources(source_dir, folder) if p.endswith(".h")]


def check_includes(source_dir):
    faults = []
    for layer, uses in USES.items():
        allowed = set(uses) | {layer}
        for path in sources(source_dir, layer):
            with open(path, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if match and match.group(1) in USES and match.group(1) not in allowed:
                        faults.append(f"{os.path.relpath(path, source_dir)}:{number}: {layer}/ includes "
                                      f"{match.group(1)}/{match.group(2)}, a layer it may not use")
    return faults


def check_roots(roots):
    faults = []
    for layer, uses in USES.items():
        root = os.path.join(roots, layer)
        if not os.path.isdir(root):
            faults.append(f"{root}: no include root for {layer}/")
            continue
        shown = set(os.listdir(root))
        expected = set(uses) | {layer}
        if shown != expected:
            faults.append(f"{root}: shows {sorted(shown)}, expected {sorted(expected)}")
    return faults


def preprocess(compiler, definitions, root, text):
    with tempfile.TemporaryDirectory() as scratch:
        probe = os.path.join(scratch, "probe.cpp")
        with open(probe, "w", encoding="utf-8") as out:
            out.write(text)
        run = subprocess.run([compiler, "-E", "-x", "c++", "-std=c++20", *definitions, "-I", root, probe,
                              "-o", os.devnull], capture_output=True, text=True, timeout=120)
        return run.returncode == 0, run.stderr


def check_compiler(source_dir, roots, compiler, definitions):
    faults = []
    for layer, uses in USES.items():
        root = os.path.join(roots, layer)
        own = "".join(f'#include "{layer}/{header}"\n' for header in headers(source_dir, layer))
        ok, errors = preprocess(compiler, definitions, root, own)
        if not ok:
            faults.append(f"{layer}/: its own headers do not compile against its root:\n{errors}")
        for other in USES:
            if other == layer or other in uses:
                continue
            probe_header = headers(source_dir, other)[0]
            ok, _ = preprocess(compiler, definitions, root, f'#include "{other}/{probe_header}"\n')
            if ok:
                faults.append(f"{layer}/: including {other}/{probe_header} compiles, but {layer}/ may not use {other}/")
    return faults


def main(argv):
    if len(argv) != 5:
        print(__doc__)
        return 2
    source_dir, roots, compiler = argv[1], argv[2], argv[3]
    definitions = ["-D" + d for d in argv[4].split(",") if d]
    faults = check_includes(source_dir) + check_roots(roots)
    if not faults:
        faults = check_compiler(source_dir, roots, compiler, definitions)
    for fault in faults:
        print("FAIL:", fault)
    if faults:
        return 1
    print(f"layers OK: {', '.join(USES)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
