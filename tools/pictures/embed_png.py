#!/usr/bin/env python3
"""Puts PNG pictures into a help page as data URIs, so that the page needs no
picture files beside it.

    embed_png.py PAGE PICTURE                 the page's first embedded picture
    embed_png.py PAGE ID=PICTURE [ID=PICTURE...]   the <img> with each id
"""
import base64
import re
import sys


def data_uri(picture):
    return "data:image/png;base64," + base64.b64encode(open(picture, "rb").read()).decode()


def main():
    page, targets = sys.argv[1], sys.argv[2:]
    text = open(page, encoding="utf-8").read()
    for target in targets:
        image_id, _, picture = target.rpartition("=")
        lead = f'<img id="{re.escape(image_id)}" src="' if image_id else 'src="'
        text, count = re.subn("(" + lead + ')data:image/png;base64,[^"]*"',
                              lambda m: m.group(1) + data_uri(picture) + '"', text, count=1)
        if count != 1:
            sys.exit(f"{page}: no embedded picture {image_id or '(first)'} to replace")
    open(page, "w", encoding="utf-8").write(text)


if __name__ == "__main__":
    main()
