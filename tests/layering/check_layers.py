#!/usr/bin/env python3
"""Checks that the house keeps its layers.

    check_layers.py <source dir> <layer roots> <compiler> <definitions, comma-separated>

The house, stated here on its own so that a build file that widens a layer
fails this check too:

    framework <- controls
    framework <- app <- engine
    wizard on top of them, program (Setup.exe) on top of everything
    (and what they share without code: the resource ids, the text table)

The medium's stand-ins (medium/) are programs of their own: they link none of
the layers, and compile framework/folder_identity.cpp themselves. So of the
setup's code they may include only framework/handles.h and
framework/folder_identity.h, which need nothing else of the house, and the
text table (the uninstaller reads the library's texts by their ids).

1. Every '#include "<folder>/..."' of a layer names its own folder or one it
   may use (headers too, which no build compiles on their own), and no
   include climbs out of the include root with "../" (or starts at "./"):
   every include names its folder from the root.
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

# resources/ and texts/ hold no code. Every layer sees the ids of the resource
# library (resources/resource_ids.h); from app/ up the program's texts with
# their ids (texts/local_texts.h, generated from resources/local_texts.txt);
# the pages the rest of resources/, the layout and texts they share with the
# library.
IDS = "resources/resource_ids.h"
USES = {
    "framework": [IDS],
    "controls": ["framework", IDS],
    "app": ["framework", IDS, "texts"],
    "engine": ["framework", "app", IDS, "texts"],
    "wizard": ["framework", "controls", "app", "engine", "resources", "texts"],
    "program": ["framework", "controls", "app", "engine", "wizard", "resources", "texts"],
    "medium": ["framework/handles.h", "framework/folder_identity.h", "texts"],
}
# Folders without code that layers include from: checked like the layers.
SHARED = ["resources", "texts"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/([^"]+)"')
ANY_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def allows(layer, folder, name):
    """Whether `layer` may include "<folder>/<name>"."""
    uses = USES[layer]
    return folder == layer or folder in uses or f"{folder}/{name}" in uses

SOURCE_SUFFIXES = (".h", ".cpp", ".rc")


def sources(source_dir, folder):
    """Every source of the folder and its subfolders."""
    root = os.path.join(source_dir, folder)
    for parent, folders, names in os.walk(root):
        folders.sort()
        for name in sorted(names):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(parent, name)


def headers(source_dir, folder):
    """The folder's headers, as paths below it."""
    root = os.path.join(source_dir, folder)
    return [os.path.relpath(p, root).replace(os.sep, "/") for p in sources(source_dir, folder) if p.endswith(".h")]


def check_includes(source_dir):
    faults = []
    for layer in USES:
        for path in sources(source_dir, layer):
            where = os.path.relpath(path, source_dir)
            with open(path, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    quoted = ANY_INCLUDE.match(line)
                    if quoted and (quoted.group(1).startswith("./") or "../" in quoted.group(1)):
                        faults.append(f"{where}:{number}: {layer}/ includes \"{quoted.group(1)}\"; name the "
                                      f"folder from the include root instead of climbing with ../")
                    match = INCLUDE.match(line)
                    known = match and (match.group(1) in USES or match.group(1) in SHARED)
                    if known and not allows(layer, match.group(1), match.group(2)):
                        faults.append(f"{where}:{number}: {layer}/ includes "
                                      f"{match.group(1)}/{match.group(2)}, which it may not use")
    return faults


def shown_by(root):
    """What an include root shows: linked folders, and the files of the
    folders it holds itself."""
    shown = set()
    for entry in os.listdir(root):
        path = os.path.join(root, entry)
        if os.path.isdir(path) and not os.path.islink(path):
            shown |= {f"{entry}/{name}" for name in os.listdir(path)}
        else:
            shown.add(entry)
    return shown


def check_roots(roots):
    faults = []
    for layer, uses in USES.items():
        root = os.path.join(roots, layer)
        if not os.path.isdir(root):
            faults.append(f"{root}: no include root for {layer}/")
            continue
        shown = shown_by(root)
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


def folder_headers(source_dir, roots, folder):
    """The headers of a layer or shared folder (texts/ is generated: it lies
    in the build tree, where every root that shows it links to it)."""
    if os.path.isdir(os.path.join(source_dir, folder)):
        return headers(source_dir, folder)
    for layer in USES:
        shown = os.path.join(roots, layer, folder)
        if os.path.isdir(shown):
            return sorted(name for name in os.listdir(shown) if name.endswith(".h"))
    return []


def check_compiler(source_dir, roots, compiler, definitions):
    faults = []
    for layer, uses in USES.items():
        root = os.path.join(roots, layer)
        own = "".join(f'#include "{layer}/{header}"\n' for header in headers(source_dir, layer))
        ok, errors = preprocess(compiler, definitions, root, own)
        if not ok:
            faults.append(f"{layer}/: its own headers do not compile against its root:\n{errors}")
        for other in [*USES, *SHARED]:
            if other == layer:
                continue
            # The first header of each folder the layer may not see, whole or in part.
            hidden = [h for h in folder_headers(source_dir, roots, other) if not allows(layer, other, h)]
            if not hidden:
                continue
            ok, _ = preprocess(compiler, definitions, root, f'#include "{other}/{hidden[0]}"\n')
            if ok:
                faults.append(f"{layer}/: including {other}/{hidden[0]} compiles, but {layer}/ may not use it")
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
