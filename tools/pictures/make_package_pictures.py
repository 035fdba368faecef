#!/usr/bin/python3
"""Renders one picture per package outline for the bundled catalogue sets.

Usage: make_package_pictures.py [--models DIR] [--out DIR] [NAME ...]

Without names it renders every package that the bundled catalogues
(data/library/*/*.trcx) name, and removes pictures no catalogue uses.

The models come from Debian's kicad-packages3d (CC-BY-SA-4.0), installed under
/usr/share/kicad/3dmodels.  Each picture is 200 x 200 pixels with a transparent
background and is named after the package name used in the catalogues, lower
cased, as the program looks the pictures up.
"""

import argparse
import glob
import os
import re
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vrml_render  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

# package name in the catalogues -> (model file below the 3D library, azimuth, elevation)
PACKAGES = {
    "TO-92": ("Package_TO_SOT_THT.3dshapes/TO-92_Inline.wrl", -30, 22),
    "TO-18": ("Package_TO_SOT_THT.3dshapes/TO-18-3.wrl", -30, 28),
    "TO-39": ("Package_TO_SOT_THT.3dshapes/TO-39-3.wrl", -30, 28),
    "TO-126": ("Package_TO_SOT_THT.3dshapes/TO-126-3_Vertical.wrl", -30, 22),
    "TO-220": ("Package_TO_SOT_THT.3dshapes/TO-220-3_Vertical.wrl", -30, 22),
    "TO-220F": ("Package_TO_SOT_THT.3dshapes/TO-220F-3_Vertical.wrl", -30, 22),
    "TO-247": ("Package_TO_SOT_THT.3dshapes/TO-247-3_Vertical.wrl", -30, 22),
    "TO-3P": ("Package_TO_SOT_THT.3dshapes/TO-3PB-3_Vertical.wrl", -30, 22),
    "TO-3": ("Package_TO_SOT_THT.3dshapes/TO-3.wrl", -30, 40),
    "SOT-23": ("Package_TO_SOT_SMD.3dshapes/SOT-23.wrl", -30, 40),
    "SOT-323": ("Package_TO_SOT_SMD.3dshapes/SOT-323_SC-70.wrl", -30, 40),
    "SOT-89": ("Package_TO_SOT_SMD.3dshapes/SOT-89-3.wrl", -30, 40),
    "SOT-223": ("Package_TO_SOT_SMD.3dshapes/SOT-223.wrl", -30, 40),
    "TO-252": ("Package_TO_SOT_SMD.3dshapes/TO-252-2.wrl", -30, 40),
    "TO-263": ("Package_TO_SOT_SMD.3dshapes/TO-263-2.wrl", -30, 40),
    "SO-8": ("Package_SO.3dshapes/SOIC-8_3.9x4.9mm_P1.27mm.wrl", -30, 40),
}


def render_package(models_dir, name, size=200):
    model, azimuth, elevation = PACKAGES[name]
    mesh = vrml_render.load_wrl(os.path.join(models_dir, model))
    return vrml_render.render(mesh, size=size, azimuth=azimuth, elevation=elevation)


def packages_in_catalogues(library_root):
    names = set()
    for path in glob.glob(os.path.join(library_root, "*", "*.trcx")):
        with open(path, encoding="ascii") as handle:
            names.update(re.findall(r"<cppc>([^<]*)</cppc>", handle.read()))
    return names


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--models", default="/usr/share/kicad/3dmodels")
    parser.add_argument("--out", default=os.path.join(ROOT, "data", "packages"))
    parser.add_argument("names", nargs="*", help="package names (default: all)")
    args = parser.parse_args(argv)
    names = args.names or sorted(packages_in_catalogues(os.path.join(ROOT, "data", "library")))
    os.makedirs(args.out, exist_ok=True)
    if not args.names:
        wanted = {name.lower() + ".png" for name in names}
        for old in os.listdir(args.out):
            if old.endswith(".png") and old not in wanted:
                os.remove(os.path.join(args.out, old))
    for name in names:
        if name not in PACKAGES:
            print("unknown package " + name, file=sys.stderr)
            return 1
        rgba = render_package(args.models, name)
        path = os.path.join(args.out, name.lower() + ".png")
        Image.fromarray(rgba, "RGBA").save(path, optimize=True)
        print("%s -> %s (%d bytes)" % (name, path, os.path.getsize(path)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
