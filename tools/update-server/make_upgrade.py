#!/usr/bin/env python3
"""Builds an upgrade archive for the demo update server.

The archive holds a catalogue set's contents at its root (version.txt, the
*.trcx files and the package/ folder), as the upgrade dialog expects, and is
named trcx-zevuv-current-<code>.zip after the set's language code.

    make_upgrade.py SET_FOLDER [--version 261217-en] [--output FOLDER]

--version replaces the first line of the set's version.txt inside the
archive (the set itself is not changed), so that the archive announces a
newer set than the one installed with the program.
"""

import argparse
import os
import sys
import zipfile


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("set_folder", help="a catalogue set, for example data/library/library_en")
    parser.add_argument("--version", help="version line written into the archive's version.txt")
    parser.add_argument("--output", default=os.path.dirname(os.path.abspath(__file__)),
                        help="folder for the archive (default: this folder)")
    args = parser.parse_args()

    version_file = os.path.join(args.set_folder, "version.txt")
    with open(version_file, "rb") as handle:
        version = handle.read().splitlines()[0].decode("ascii")
    if args.version:
        version = args.version
    if len(version) < 2:
        sys.exit("version line too short: %r" % version)
    archive = os.path.join(args.output, "trcx-zevuv-current-%s.zip" % version[-2:])

    with zipfile.ZipFile(archive + ".part", "w", zipfile.ZIP_DEFLATED) as out:
        out.writestr("version.txt", version + "\n")
        for folder, folders, files in os.walk(args.set_folder):
            folders.sort()
            for name in sorted(files):
                path = os.path.join(folder, name)
                relative = os.path.relpath(path, args.set_folder).replace(os.sep, "/")
                if relative == "version.txt" or os.path.islink(path):
                    continue
                out.write(path, relative)
    os.replace(archive + ".part", archive)
    print(archive)
    return 0


if __name__ == "__main__":
    sys.exit(main())
