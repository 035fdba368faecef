#!/usr/bin/env python3
"""Kills "tavik-tool upgrade install" at many moments and checks each time
that the next start finds exactly one whole catalogue set.

The user's data live in a temporary HOME. Set A (2,000 package pictures) is
installed first; then the install of set B (3,000 pictures in subfolders) is
started and killed with SIGKILL after a delay that runs from 0 to a little
more than a whole install takes. After each kill "tavik-tool types" starts
(which finishes or undoes the interrupted install before it reads the set),
and the upgrade folder must hold exactly set A or exactly set B, with its
stored archive, and nothing may be left beside it. Both ways of switching
the folders are tried: the atomic exchange and the journal.

usage: killtest.py TAVIK_TOOL [--kills N]
"""

import argparse
import hashlib
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import zipfile

CATALOGUE = """<?xml version="1.0"?>
<catalogue>
  <header><dscr>{title}</dscr><prmt>Ic</prmt></header>
  <component><cpnm>{title}1</cpnm><cpds>NPN</cpds><cppc>TO-92</cppc><prmt>1</prmt></component>
</catalogue>
"""


def make_set(folder, archive, name, version, pictures, nested):
    os.makedirs(os.path.join(folder, "package"))
    files = {"version.txt": (version + "\r\n").encode(),
             name + ".trcx": CATALOGUE.format(title="Set " + name).encode()}
    for n in range(pictures):
        sub = os.path.join("package", "g%02d" % (n % 20)) if nested else "package"
        files[os.path.join(sub, "%s%05d.png" % (name, n))] = (("%s %d " % (name, n)) * 40).encode()
    for relative, data in files.items():
        path = os.path.join(folder, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
        for relative in sorted(files):
            z.write(os.path.join(folder, relative), relative)
    expected = {relative: hashlib.sha1(data).hexdigest() for relative, data in files.items()}
    with open(archive, "rb") as f:
        expected["trcx-zevuv-current-en.zip"] = hashlib.sha1(f.read()).hexdigest()
    folders = {"package"} | {os.path.dirname(r) for r in files if os.path.dirname(r)}
    for d in folders:
        expected[d] = "<dir>"
    return expected


def snapshot(root):
    tree = {}
    for top, dirs, files in os.walk(root):
        for d in dirs:
            tree[os.path.relpath(os.path.join(top, d), root)] = "<dir>"
        for f in files:
            path = os.path.join(top, f)
            with open(path, "rb") as handle:
                tree[os.path.relpath(path, root)] = hashlib.sha1(handle.read()).hexdigest()
    return tree


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("--kills", type=int, default=24)
    args = parser.parse_args()

    # A kill -9 tests the program, not the disk: a memory file system keeps the
    # many installs quick where one is at hand.
    shm = "/dev/shm"
    work = tempfile.mkdtemp(prefix="tavik-kill-", dir=shm if os.access(shm, os.W_OK) else None)
    try:
        sets = os.path.join(work, "sets")
        set_a = make_set(os.path.join(sets, "a"), os.path.join(work, "a.zip"), "a", "261201-en", 2000, False)
        set_b = make_set(os.path.join(sets, "b"), os.path.join(work, "b.zip"), "b", "261202-en", 3000, True)
        home = os.path.join(work, "home")
        data = os.path.join(home, ".local", "share", "tavik")
        upgrade = os.path.join(data, "zevuv")
        base_env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                        LANG="C", TAVIK_UPDATE_URL="")

        def tool(env, *arguments):
            return subprocess.run([args.tool] + list(arguments), env=env, capture_output=True, text=True)

        failures = []
        for method in ("exchange", "journal"):
            env = dict(base_env, TAVIK_UPGRADE_SWITCH=method)
            shutil.rmtree(home, ignore_errors=True)
            os.makedirs(home)
            first = tool(env, "upgrade", "install", os.path.join(work, "a.zip"))
            if first.returncode != 0:
                print("cannot install set A:", first.stderr, file=sys.stderr)
                return 1
            started = time.monotonic()
            whole = tool(env, "upgrade", "install", os.path.join(work, "b.zip"))
            duration = time.monotonic() - started
            if whole.returncode != 0:
                print("cannot install set B:", whole.stderr, file=sys.stderr)
                return 1
            seen = {"a": 0, "b": 0}
            # The planned moments run from 0 to a little more than a whole
            # install. The machine's load makes an install's time vary; when
            # the kills all fell on one side of the switch, more follow,
            # earlier or later, until both sides were met.
            scale = 1.15
            kill = 0
            while kill < args.kills * 3:
                if kill >= args.kills:
                    if seen["a"] and seen["b"]:
                        break
                    scale = scale * 0.8 if not seen["a"] else scale * 1.3
                # Back to set A whenever B made it, so that every kill
                # interrupts a real replacement.
                if snapshot(upgrade) != set_a:
                    reset = tool(env, "upgrade", "install", os.path.join(work, "a.zip"))
                    if reset.returncode != 0:
                        print("cannot reinstall set A:", reset.stderr, file=sys.stderr)
                        return 1
                delay = duration * scale * (kill % args.kills) / max(1, args.kills - 1)
                kill += 1
                process = subprocess.Popen([args.tool, "upgrade", "install", os.path.join(work, "b.zip")], env=env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                time.sleep(delay)
                process.send_signal(signal.SIGKILL)
                process.wait()

                types = tool(env, "types")  # the next start
                tree = snapshot(upgrade)
                left = sorted(n for n in os.listdir(data) if n.startswith("zevuv.") and n != "zevuv.lock")
                which = "a" if tree == set_a else "b" if tree == set_b else None
                where = "%s, kill %d after %.3f s" % (method, kill, delay)
                if which is None:
                    missing = sorted(set(set_a) - set(tree))[:3], sorted(set(set_b) - set(tree))[:3]
                    failures.append("%s: a mixed or incomplete set (%d entries; missing of A, of B: %s)"
                                    % (where, len(tree), missing))
                    continue
                seen[which] += 1
                if left:
                    failures.append("%s: left beside the upgrade folder: %s" % (where, left))
                if types.returncode != 0 or types.stdout != "Set %s\n" % which:
                    failures.append("%s: the next start lists %r (%s)" % (where, types.stdout, types.stderr))
            print("%s: a whole install takes %.3f s; after %d kills the next start found set A %d times, "
                  "set B %d times" % (method, duration, kill, seen["a"], seen["b"]))
            if seen["a"] == 0 or seen["b"] == 0:
                failures.append("%s: the kills never fell on both sides of the switch" % method)
        for failure in failures:
            print("FAIL:", failure, file=sys.stderr)
        return 1 if failures else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
