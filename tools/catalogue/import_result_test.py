#!/usr/bin/python3
"""The committed catalogue sets against what the importer promises: every
hand-checked part with its checked values in its category, and every other
value traceable to a line of the committed report."""

import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import parts  # noqa: E402

LIBRARY = os.path.normpath(os.path.join(HERE, "..", "..", "data", "library"))


def read_set(code):
    """{file: {name: [cell texts]}} of one committed set."""
    folder = os.path.join(LIBRARY, "library_" + code)
    result = {}
    for file in sorted(os.listdir(folder)):
        if not file.endswith(".trcx"):
            continue
        with open(os.path.join(folder, file), encoding="ascii") as handle:
            text = handle.read()
        components = {}
        for body in re.findall(r"<component>(.*?)</component>", text, re.S):
            name = re.search(r"<cpnm>(.*?)</cpnm>", body).group(1)
            components[name] = re.findall(r"<prmt>(.*?)</prmt>", body)
        result[file[:-len(".trcx")]] = components
    return result


class CommittedSets(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.sets = {code: read_set(code) for code in ("en", "hu")}
        with open(os.path.join(LIBRARY, "import_report.txt"), encoding="ascii") as handle:
            cls.report = handle.read()

    def test_hand_checked_parts_keep_their_values(self):
        for code, catalogue in self.sets.items():
            for cat in parts.CATEGORIES:
                for name, _, values, _ in cat["parts"]:
                    with self.subTest(set=code, part=name):
                        self.assertIn(name, catalogue[cat["file"]])
                        self.assertEqual(catalogue[cat["file"]][name], ["%d" % v for v in values])

    def test_every_other_value_is_in_the_report(self):
        checked = {part[0] for cat in parts.CATEGORIES for part in cat["parts"]}
        taken = set(re.findall(r"^  (\S+) \[(\w+)\]: (.+?) = (\d+) from ", self.report, re.M))
        counted = 0
        for file, components in self.sets["en"].items():
            with open(os.path.join(LIBRARY, "library_en", file + ".trcx"), encoding="ascii") as handle:
                titles = re.findall(r"<prmt>(.*?)</prmt>", handle.read().split("</header>")[0])
            for name, cells in components.items():
                if name in checked:
                    continue
                for title, cell in zip(titles, cells):
                    if cell:
                        counted += 1
                        self.assertIn((name, file, title.replace("&amp;", "&"), cell), taken)
        self.assertEqual(counted, len(taken))

    def test_both_languages_hold_the_same_parts_and_values(self):
        self.assertEqual(self.sets["en"], self.sets["hu"])


if __name__ == "__main__":
    unittest.main()
