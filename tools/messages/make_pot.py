#!/usr/bin/env python3
"""Writes resources/tavik.pot, the English message template, from the
program's message table (text/messagedefaults.inc). One msgid per distinct
default text; the comments name the keys that use it."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
HOMEPAGE = "https://tavik.example.org/"


def read_table():
    text = (ROOT / "text" / "messagedefaults.inc").read_text(encoding="utf-8")
    entries = []
    for match in re.finditer(r'\{"([^"]+)",\s*((?:"(?:[^"\\]|\\.)*"|\s|TAVIK_HOMEPAGE_URL)+)\}', text):
        key, value = match.group(1), match.group(2)
        parts = re.findall(r'"((?:[^"\\]|\\.)*)"|(TAVIK_HOMEPAGE_URL)', value)
        default = "".join(HOMEPAGE if macro else re.sub(r"\\(.)", r"\1", s) for s, macro in parts)
        entries.append((key, default))
    return entries


def po_quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    entries = read_table()
    keys_by_text = {}
    for key, default in entries:
        keys_by_text.setdefault(default, []).append(key)
    out = [
        "# Message template of Tavik, the transistor catalogue.",
        "# Made by tools/messages/make_pot.py from text/messagedefaults.inc; do not edit.",
        'msgid ""',
        'msgstr ""',
        '"Project-Id-Version: tavik 1.0pre2\\n"',
        '"MIME-Version: 1.0\\n"',
        '"Content-Type: text/plain; charset=UTF-8\\n"',
        '"Content-Transfer-Encoding: 8bit\\n"',
        "",
    ]
    for default, keys in keys_by_text.items():
        out.append("#. " + ", ".join(keys))
        out.append("msgid " + po_quote(default))
        out.append('msgstr ""')
        out.append("")
    target = ROOT / "resources" / "tavik.pot"
    target.write_text("\n".join(out), encoding="utf-8")
    print(f"{len(entries)} messages, {len(keys_by_text)} msgids -> {target}", file=sys.stderr)


if __name__ == "__main__":
    main()
