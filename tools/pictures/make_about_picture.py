#!/usr/bin/python3
"""Draws the About box picture: a ceramic pin-grid-array chip package, lying
upside down with its pins up, on a dark background.

Usage: make_about_picture.py [OUTPUT]   (default resources/about.png)

The package is built here from boxes and eight-sided pins and rendered with
the software renderer of vrml_render.py; ImageMagick's convert reduces the
result to a 256-colour PNG of 150 x 136 pixels. The picture is kept dark
everywhere, since the About box writes light labels over it.
"""

import math
import os
import subprocess
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vrml_render  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

WIDTH, HEIGHT = 150, 136
BACKGROUND = (0.02, 0.025, 0.04)

CERAMIC = vrml_render.Material((0.16, 0.15, 0.14), (0.10, 0.10, 0.10), 0.25)
GOLD = vrml_render.Material((0.55, 0.42, 0.16), (0.55, 0.48, 0.30), 0.45)
SEAL = vrml_render.Material((0.10, 0.10, 0.11), (0.25, 0.25, 0.25), 0.5)


def box(x0, x1, y0, y1, z0, z1):
    """The twelve triangles of an axis-aligned box."""
    c = np.array([[x, y, z] for z in (z0, z1) for y in (y0, y1) for x in (x0, x1)], dtype=float)
    faces = [(0, 2, 3, 1), (4, 5, 7, 6), (0, 1, 5, 4), (2, 6, 7, 3), (0, 4, 6, 2), (1, 3, 7, 5)]
    tris = []
    for a, b, d, e in faces:
        tris.append([c[a], c[b], c[d]])
        tris.append([c[a], c[d], c[e]])
    return tris


def pin(x, y, z0, length, radius, sides=8):
    """An eight-sided pin standing on z0 with a flat top."""
    ring = [(x + radius * math.cos(2 * math.pi * k / sides), y + radius * math.sin(2 * math.pi * k / sides))
            for k in range(sides)]
    top = z0 + length
    tris = []
    for k in range(sides):
        (ax, ay), (bx, by) = ring[k], ring[(k + 1) % sides]
        tris.append([[ax, ay, z0], [bx, by, z0], [bx, by, top]])
        tris.append([[ax, ay, z0], [bx, by, top], [ax, ay, top]])
        tris.append([[x, y, top], [ax, ay, top], [bx, by, top]])
    return tris


def package_mesh():
    parts = []  # (triangles, material index)
    half = 15.0
    thickness = 2.4
    parts.append((box(-half, half, -half, half, 0.0, thickness), 0))
    # The sealing ring and the chip cavity's lid in the middle of the pin side.
    parts.append((box(-5.5, 5.5, -5.5, 5.5, thickness, thickness + 0.15), 2))
    parts.append((box(-4.5, 4.5, -4.5, 4.5, thickness + 0.15, thickness + 0.35), 1))
    # Three rows of pins around the cavity on a 2 mm grid.
    pitch = 2.0
    for i in range(-6, 7):
        for j in range(-6, 7):
            if max(abs(i), abs(j)) < 4:
                continue
            parts.append((pin(i * pitch, j * pitch, thickness, 3.2, 0.28), 1))
    # The index pin in a corner.
    parts.append((pin(-7 * pitch, -7 * pitch, thickness, 3.2, 0.28), 1))
    triangles = np.concatenate([np.array(t, dtype=float) for t, _ in parts])
    ids = np.concatenate([np.full(len(t), m, dtype=int) for t, m in parts])
    return vrml_render.Mesh(triangles, ids, [CERAMIC, GOLD, SEAL])


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(ROOT, "resources", "about.png")
    rgba = vrml_render.render(package_mesh(), supersample=4, azimuth=-28.0, elevation=38.0, margin=0.04,
                              background=BACKGROUND, exposure=0.62, fit_box=(WIDTH, HEIGHT),
                              light_dir=(-0.5, 0.55, 0.67))
    with tempfile.TemporaryDirectory() as folder:
        ppm = os.path.join(folder, "about.ppm")
        with open(ppm, "wb") as handle:
            handle.write(b"P6\n%d %d\n255\n" % (WIDTH, HEIGHT))
            handle.write(np.ascontiguousarray(rgba[..., :3]).tobytes())
        subprocess.run(["convert", ppm, "-strip", "-colors", "256", "PNG8:" + out], check=True)
    print(out)


if __name__ == "__main__":
    main(sys.argv)
