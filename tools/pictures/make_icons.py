#!/usr/bin/env python3
"""Draws the program icon and the tool-button glyphs with ImageMagick.

Usage: make_icons.py [--out DIR]

Writes into DIR (default: resources/ of the source tree)
  icons/tavik-N.png      N = 16 22 24 32 48 64 128 256: the window and
                         desktop icon, an NPN transistor symbol in a disc;
  glyphs/typesearch.png  16 x 16: magnifier over a letter T;
  glyphs/parametersearch.png
                         16 x 16: magnifier over a range slider;
  glyphs/findall.png     16 x 16: magnifier over three stacked lists (every
                         category).

Every picture is drawn eight times larger on a transparent canvas and scaled
down, which gives smooth edges.  Line widths have a floor in output pixels so
that the small sizes keep visible strokes.  Needs only ImageMagick's `convert`.
"""

import argparse
import math
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
OVERSAMPLE = 8

INK = "#1b3f73"
DISC = "#dfeafa"
RING = "#2f6db5"


def render(path, size, units, commands):
    """Draws commands given in a units x units design grid into a size x size PNG."""
    scale = size * OVERSAMPLE / units
    big = size * OVERSAMPLE
    args = ["convert", "-size", f"{big}x{big}", "xc:none"]
    for cmd in commands:
        args += cmd(scale)
    args += ["-filter", "Box", "-resize", f"{size}x{size}", "-strip",
             "-depth", "8", "-define", "png:color-type=6", path]
    subprocess.run(args, check=True)


def width(units, size, design, floor_px):
    """Stroke width in design units: the design width, at least floor_px output pixels."""
    return max(design, floor_px * units / size)


def line(x1, y1, x2, y2, w, colour):
    return lambda s: ["-fill", "none", "-stroke", colour, "-strokewidth", f"{w * s:.2f}",
                      "-draw", f"stroke-linecap round line {x1 * s:.2f},{y1 * s:.2f} {x2 * s:.2f},{y2 * s:.2f}"]


def circle(cx, cy, r, fill, stroke, w):
    return lambda s: ["-fill", fill, "-stroke", stroke, "-strokewidth", f"{w * s:.2f}",
                      "-draw", f"circle {cx * s:.2f},{cy * s:.2f} {cx * s:.2f},{(cy - r) * s:.2f}"]


def polygon(points, fill):
    return lambda s: ["-fill", fill, "-stroke", "none",
                      "-draw", "polygon " + " ".join(f"{x * s:.2f},{y * s:.2f}" for x, y in points)]


def rect(x1, y1, x2, y2, fill):
    return lambda s: ["-fill", fill, "-stroke", "none",
                      "-draw", f"rectangle {x1 * s:.2f},{y1 * s:.2f} {x2 * s:.2f},{y2 * s:.2f}"]


def transistor(size):
    """NPN symbol on a 256 x 256 grid: disc, base lead and bar, collector, emitter with arrow."""
    u = 256
    ring = width(u, size, 12, 1.0)
    lead = width(u, size, 16, 1.4)
    bar = width(u, size, 22, 2.0)
    cx, cy, r = 136, 128, 106 - ring / 2
    bx = 106
    # emitter from the bar to the lower right, arrow pointing outwards at its end
    ex1, ey1, ex2, ey2 = bx, 156, 172, 200
    dx, dy = ex2 - ex1, ey2 - ey1
    n = math.hypot(dx, dy)
    dx, dy = dx / n, dy / n
    alen = max(46, 4.0 * u / size)
    awid = max(20, 2.0 * u / size)
    tip = (ex2 + dx * 4, ey2 + dy * 4)
    back = (tip[0] - dx * alen, tip[1] - dy * alen)
    arrow = [tip, (back[0] - dy * awid, back[1] + dx * awid), (back[0] + dy * awid, back[1] - dx * awid)]
    return [
        circle(cx, cy, r, DISC, RING, ring),
        line(14, cy, bx, cy, lead, INK),
        line(bx, 72, bx, 184, bar, INK),
        line(bx, 100, 172, 56, lead, INK),
        line(172, 56, 172, 6, lead, INK),
        line(ex1, ey1, tip[0] - dx * alen * 0.6, tip[1] - dy * alen * 0.6, lead, INK),
        polygon(arrow, INK),
        line(172, 200, 172, 250, lead, INK),
    ]


def magnifier():
    """Lens at the lower right of a 16 x 16 glyph, handle towards the corner."""
    return [
        circle(10.0, 10.0, 3.6, "#ffffffc0", INK, 1.4),
        line(12.7, 12.7, 15.0, 15.0, 2.2, INK),
    ]


def type_search():
    return [rect(0.5, 0.8, 10.5, 3.2, RING), rect(4.3, 0.8, 6.7, 12.0, RING)] + magnifier()


def parameter_search():
    return [
        line(0.8, 3.5, 13.5, 3.5, 1.0, RING),
        line(3.2, 3.5, 8.8, 3.5, 2.2, RING),
        rect(1.8, 0.6, 4.2, 6.4, INK),
        rect(7.8, 0.6, 10.2, 6.4, INK),
    ] + magnifier()


def find_all():
    return [
        rect(0.6, 0.6, 9.4, 2.4, RING),
        rect(0.6, 3.6, 7.4, 5.4, INK),
        rect(0.6, 6.6, 5.4, 8.4, RING),
        rect(0.6, 9.6, 4.4, 11.4, INK),
    ] + magnifier()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "resources"))
    args = parser.parse_args()
    os.makedirs(os.path.join(args.out, "icons"), exist_ok=True)
    os.makedirs(os.path.join(args.out, "glyphs"), exist_ok=True)
    for size in ICON_SIZES:
        render(os.path.join(args.out, "icons", f"tavik-{size}.png"), size, 256, transistor(size))
    render(os.path.join(args.out, "glyphs", "typesearch.png"), 16, 16, type_search())
    render(os.path.join(args.out, "glyphs", "parametersearch.png"), 16, 16, parameter_search())
    render(os.path.join(args.out, "glyphs", "findall.png"), 16, 16, find_all())


if __name__ == "__main__":
    main()
