#!/usr/bin/env python3
"""The text list's generator: lists it must refuse (each would leave a
language without a text, or a string table with two texts for one id), and
texts that reach the program's table and the string tables unchanged.

    local_texts_test.py <resources/make_local_texts.py>
"""
import importlib.util
import os
import sys
import tempfile
import unittest

found = importlib.util.spec_from_file_location("make_local_texts", sys.argv.pop(1))
texts = importlib.util.module_from_spec(found)
found.loader.exec_module(texts)


def generate(listing):
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "local_texts.txt")
        with open(source, "w", encoding="utf-8") as out:
            out.write(listing)
        entries = texts.read_list(source)
        texts.check(entries)
        return texts.header(entries, "list"), {l: texts.string_table(entries, l, "list") for l in texts.LANGUAGES}


class Refusals(unittest.TestCase):
    def test_lists_that_would_build_wrong_tables_are_refused(self):
        cases = {
            "a language missing": 'A 1\n  en "a"\n',
            "two library texts for one id": 'A 1\n  en "a"\n  zh_cn "a"\nB 1\n  en "b"\n  zh_cn "b"\n',
            "no text at all": "A 1\n",
            "a name twice": 'A 1\n  default "a"\nA 2\n  default "b"\n',
            "a default naming no earlier entry": "A 1\n  default B\n",
            "an unknown escape": 'A 1\n  default "a\\tb"\n',
            "an empty library text": 'A 1\n  en ""\n  zh_cn "a"\n',
            "a stray line": 'A 1\n  fr "a"\n',
        }
        for name, listing in cases.items():
            with self.subTest(name), self.assertRaises(texts.ListError):
                generate(listing)


class Texts(unittest.TestCase):
    def test_quotes_backslashes_breaks_and_other_scripts_reach_both_tables(self):
        header, tables = generate('## not copied\n# copied\nA 7\n  en "say \\"x\\"\\n\\\\s"\n'
                                  '  zh_cn "错误：\\"x\\""\nB 7\n  default "other"\nC 8\n  default A\n')
        self.assertIn('// copied\ninline constexpr TextDef A{7, L"say \\"x\\"\\n\\\\s"};', header)
        self.assertIn('inline constexpr TextDef B{7, L"other"};', header)
        self.assertIn("inline constexpr TextDef C{8, A.DefaultText};", header)
        self.assertNotIn("not copied", header)
        self.assertIn('  7 "say ""x""\\n\\\\s"\n', tables["en"])
        self.assertIn('  7 "错误：""x"""\n', tables["zh_cn"])
        self.assertNotIn("other", tables["en"])

    def test_other_scripts_are_escaped_in_the_program(self):
        header, _ = generate('A 1\n  en "Error\uff1a"\n  zh_cn "x"\n')
        self.assertIn('L"Error\\uFF1A"', header)


if __name__ == "__main__":
    unittest.main()
