#!/usr/bin/env python3
"""Points a PE file's load configuration directory at its section ".ldcfg".

    pe_load_config.py <file.exe>

GNU ld (2.40) lays the program's load configuration structure out but leaves
the optional header's load configuration entry (data directory 10) empty, so
Windows would never read it. This sets the entry to the section's address and
to the structure's own Size (its first DWORD), after checking that the
structure fits the section and covers DependentLoadFlags. Run after each link.
"""
import struct
import sys

SECTION = b".ldcfg"
LOAD_CONFIG_ENTRY = 10
# Offset of DependentLoadFlags (a WORD) in the structure: PE32, PE32+.
DEPENDENT_LOAD_FLAGS = {0x10B: 0x36, 0x20B: 0x4E}


def fail(message):
    sys.exit(f"pe_load_config.py: {message}")


def main(path):
    with open(path, "r+b") as file:
        image = bytearray(file.read())
        (pe,) = struct.unpack_from("<I", image, 0x3C)
        if image[pe:pe + 4] != b"PE\0\0":
            fail(f"{path} is not a PE file")
        sections, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
        optional = pe + 24
        (magic,) = struct.unpack_from("<H", image, optional)
        if magic not in DEPENDENT_LOAD_FLAGS:
            fail(f"{path}: unknown optional header magic {magic:#x}")
        directories = optional + (96 if magic == 0x10B else 112)
        (count,) = struct.unpack_from("<I", image, directories - 4)
        if count <= LOAD_CONFIG_ENTRY:
            fail(f"{path} has only {count} data directories")

        table = optional + optional_size
        for index in range(sections):
            header = table + 40 * index
            name = bytes(image[header:header + 8]).rstrip(b"\0")
            if name != SECTION:
                continue
            virtual_size, address, raw_size, raw_offset = struct.unpack_from("<4I", image, header + 8)
            (size,) = struct.unpack_from("<I", image, raw_offset)
            if size > min(virtual_size, raw_size):
                fail(f"{path}: the structure ({size} bytes) does not fit its section")
            if size < DEPENDENT_LOAD_FLAGS[magic] + 2:
                fail(f"{path}: the structure ({size} bytes) does not reach DependentLoadFlags")
            struct.pack_into("<II", image, directories + 8 * LOAD_CONFIG_ENTRY, address, size)
            file.seek(0)
            file.write(image)
            return
        fail(f"{path} has no {SECTION.decode()} section")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
