#!/usr/bin/env python3
"""Turns the list of the setup program's texts into what the build needs.

    make_local_texts.py <text list> <output folder>

writes (each only when its content changes, so that nothing is rebuilt for
nothing):
    <output folder>/texts/local_texts.h   the program's table: Text::<name>
                                           with its id and English default
    <output folder>/<language>/strings.rc the string table of each language's
                                           resource library

The list (resources/local_texts.txt): an entry is a line "<name> <id>"
followed by indented lines
    en "<text>"          the English library's text, and the program's default
    zh_cn "<text>"       the Chinese library's text
    default "<text>"     the program's default where it is not the English text
    default <name>       ... or the default of an earlier entry
An entry without library texts stands in no library (an id may be shared by
one entry with library texts and others with defaults of their own). Texts
are written with \\n for a line break, \\" for a double quote and \\\\ for a
backslash. A line "# ..." is a comment that goes into the program's table
above what follows; "## ..." stays in the list; a blank line separates
groups there too.
"""
import os
import re
import sys

LANGUAGES = ("en", "zh_cn")
ENTRY = re.compile(r"^(\w+) (\d+)$")
FIELD = re.compile(r'^  (en|zh_cn|default) (?:"((?:[^"\\]|\\.)*)"|(\w+))$')
ESCAPES = {"n": "\n", '"': '"', "\\": "\\"}


class ListError(Exception):
    pass


def unescape(text, where):
    out, i = [], 0
    while i < len(text):
        if text[i] == "\\":
            if text[i + 1:i + 2] not in ESCAPES:
                raise ListError(f"{where}: unknown escape \\{text[i + 1:i + 2]}")
            out.append(ESCAPES[text[i + 1]])
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def read_list(path):
    """The entries in order: dicts with name, id, comments, en, zh_cn, default
    (a text) or default_of (a name); blank lines as None."""
    entries, comments, names = [], [], {}
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            line = line.rstrip("\n")
            where = f"{path}:{number}"
            if not line.strip():
                if entries and entries[-1] is not None:
                    entries.append(None)
                continue
            if line.startswith("##"):
                continue
            if line.startswith("#"):
                comments.append(line[1:].strip())
                continue
            entry = ENTRY.match(line)
            if entry:
                name = entry.group(1)
                if name in names:
                    raise ListError(f"{where}: {name} is listed twice")
                names[name] = {"name": name, "id": int(entry.group(2)), "comments": comments}
                entries.append(names[name])
                comments = []
                continue
            field = FIELD.match(line)
            if not field or not entries or entries[-1] is None:
                raise ListError(f"{where}: neither an entry, a text of one nor a comment: {line!r}")
            current = entries[-1]
            key = field.group(1)
            if key in current or (key == "default" and "default_of" in current):
                raise ListError(f"{where}: {current['name']} has {key} twice")
            if field.group(3) is not None:
                if key != "default" or field.group(3) not in names:
                    raise ListError(f"{where}: {field.group(3)} names no earlier entry")
                current["default_of"] = field.group(3)
            else:
                current[key] = unescape(field.group(2), where)
    return [e for e in entries]


def check(entries):
    held = {language: {} for language in LANGUAGES}
    for entry in filter(None, entries):
        present = [language for language in LANGUAGES if language in entry]
        if present and len(present) != len(LANGUAGES):
            raise ListError(f"{entry['name']}: a text in {present} but not in every language")
        if not present and "default" not in entry and "default_of" not in entry:
            raise ListError(f"{entry['name']}: neither library texts nor a default")
        for language in present:
            if entry["id"] in held[language]:
                raise ListError(f"{entry['name']}: id {entry['id']} already has a {language} text "
                                f"({held[language][entry['id']]})")
            if not entry[language]:
                raise ListError(f"{entry['name']}: an empty {language} text cannot stand in a string table")
            held[language][entry["id"]] = entry["name"]


def cpp_literal(text):
    parts, current = [], []
    for character in text:
        if character == "\\":
            current.append("\\\\")
        elif character == '"':
            current.append('\\"')
        elif character == "\n":
            current.append("\\n")
        elif ord(character) < 0x80:
            current.append(character)
        elif ord(character) <= 0xFFFF:
            current.append(f"\\u{ord(character):04X}")
        else:
            current.append(f"\\U{ord(character):08X}")
        # Long texts break after each line break, as they read.
        if character == "\n" and len(text) > 100:
            parts.append("".join(current))
            current = []
    if current or not parts:
        parts.append("".join(current))
    return "\n    ".join(f'L"{part}"' for part in parts)


def header(entries, source):
    out = [f"// The setup program's texts: generated from {source} by",
           "// resources/make_local_texts.py; change the list, not this file.",
           "#pragma once",
           "",
           "struct TextDef {",
           "    int Id;",
           "    const wchar_t* DefaultText;",
           "};",
           "",
           "// The string table: the resource library holds the same ids.",
           "namespace Text {"]
    for entry in entries:
        if entry is None:
            out.append("")
            continue
        out += [f"// {comment}" if comment else "//" for comment in entry["comments"]]
        if "default_of" in entry:
            value = f"{entry['default_of']}.DefaultText"
        else:
            value = cpp_literal(entry.get("default", entry.get("en", "")))
        out.append(f"inline constexpr TextDef {entry['name']}{{{entry['id']}, {value}}};")
    while out[-1] == "":
        out.pop()
    out.append("}  // namespace Text")
    return "\n".join(out) + "\n"


def rc_literal(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '""').replace("\n", "\\n") + '"'


def string_table(entries, language, source):
    out = ["#pragma code_page(65001)",
           f"// The {language} texts of the setup program: generated from {source} by",
           "// resources/make_local_texts.py; change the list, not this file.",
           "STRINGTABLE",
           "BEGIN"]
    rows = sorted((e["id"], e[language]) for e in filter(None, entries) if language in e)
    out += [f"  {id_} {rc_literal(text)}" for id_, text in rows]
    out.append("END")
    return "\n".join(out) + "\n"


def write_if_changed(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    try:
        with open(path, encoding="utf-8") as old:
            if old.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8", newline="\n") as new:
        new.write(text)


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    source, out = argv[1], argv[2]
    try:
        entries = read_list(source)
        check(entries)
    except ListError as error:
        print(f"make_local_texts: {error}", file=sys.stderr)
        return 1
    shown = "resources/" + os.path.basename(source)
    write_if_changed(os.path.join(out, "texts", "local_texts.h"), header(entries, shown))
    for language in LANGUAGES:
        write_if_changed(os.path.join(out, language, "strings.rc"), string_table(entries, language, shown))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
