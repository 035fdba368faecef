#!/usr/bin/env python3
"""Memory and time of reading hostile and large inputs, each against its
yardstick in the same run:

- loading the component table of a hostile catalogue (490 KB: 20,000 parameter
  titles, 50,000 comments), of 100,000 components and of a 200 MB catalogue,
  each against pugixml's bare parse of the same file;
- `tavik-tool types` on a folder holding the 200 MB catalogue;
- opening a 1 MB and a 64 MB hostile .mo file and making the program's
  lookups.

Every reading runs in a process of its own (bench_input_bounds) so that its
peak resident memory is its own. Times are CPU seconds (user + system) of that
process, which a busy machine disturbs less than wall time. The generated files are kept in WORK_DIR
(default: a folder under /tmp) and reused by later runs.

    bench/input_bounds.py BUILD_DIR [WORK_DIR] [RUNS]
"""
import os
import resource
import random
import struct
import subprocess
import sys

MiB = 1024 * 1024


def write_hostile(path):
    # 20,000 empty parameter titles and 50,000 comments: 490 KB that a table
    # sized by positions times titles would turn into 10^9 cells.
    with open(path, "w") as out:
        out.write("<?xml version=\"1.0\"?>\n<catalogue><header><dscr>Hostile</dscr>")
        out.write("<prmt/>" * 20000)
        out.write("</header>")
        out.write("<!---->" * 50000)
        out.write("<component><cpnm>LAST</cpnm><cppc>TO-92</cppc><prmt>1</prmt></component></catalogue>\n")


def component(out, rng, number):
    functions = ["NPN general purpose", "PNP general purpose", "NPN switching", "N-channel MOSFET"]
    packages = ["TO-92", "SOT-23", "TO-220", "TO-247"]
    out.write(f"  <component>\n    <cpnm>T{100000 + number}</cpnm>\n"
              f"    <cpds>{rng.choice(functions)}</cpds>\n    <cppc>{rng.choice(packages)}</cppc>\n"
              f"    <cpld>Generated part number {number}.\nLimits: Vceo = {rng.randrange(400)} V.\n"
              f"K`esz`ul`ek {{test}}.</cpld>\n"
              "    <cppn n=\"1\">Emitter</cppn>\n    <cppn n=\"2\">Base</cppn>\n    <cppn n=\"3\">Collector</cppn>\n")
    for _ in range(12):
        out.write(f"    <prmt>{rng.randrange(2000)}</prmt>\n")
    out.write("  </component>\n")


def write_components(path, count=None, size=None):
    rng = random.Random(42)
    with open(path, "w") as out:
        out.write("<?xml version=\"1.0\"?>\n<catalogue>\n  <header>\n    <dscr>Generated</dscr>\n")
        for p in range(12):
            out.write(f"    <prmt>P{p} [mA]</prmt>\n")
        out.write("  </header>\n")
        number = 0
        while (count is not None and number < count) or (size is not None and out.tell() < size):
            component(out, rng, number)
            number += 1
        out.write("</catalogue>\n")


def write_hostile_mo(path, size):
    # One message whose original is one long string without a NUL before its
    # end, and a hash table whose every slot points at it.
    slots = size // 16
    header = 28
    originals = header
    translations = originals + 8
    hash_offset = translations + 8
    string_offset = hash_offset + slots * 4
    length = size - string_offset - 4
    with open(path, "wb") as out:
        out.write(struct.pack("<7I", 0x950412de, 0, 1, originals, translations, slots, hash_offset))
        out.write(struct.pack("<2I", length, string_offset))
        out.write(struct.pack("<2I", 0, string_offset + length))
        out.write(struct.pack("<I", 1) * slots)
        out.write(b"m" * length + b"\0")
        out.write(b"\0" * (size - out.tell()))


def ensure(path, make, *args):
    if not os.path.exists(path):
        make(path + ".part", *args)
        os.replace(path + ".part", path)
    return path


TIMEOUT = 120
MEMORY_LIMIT = 4 << 30


def limit_memory():
    # A reading that would take more than this fails its allocation, as it
    # would on a smaller machine, instead of pushing the machine into swap.
    resource.setrlimit(resource.RLIMIT_AS, (MEMORY_LIMIT, MEMORY_LIMIT))


def run(build, mode, path):
    # A reading that aborts or takes longer than TIMEOUT seconds is reported
    # as such.
    command = [os.path.join(build, "bench", "bench_input_bounds"), mode, path]
    try:
        finished = subprocess.run(command, capture_output=True, text=True, timeout=TIMEOUT, preexec_fn=limit_memory)
    except subprocess.TimeoutExpired:
        return TIMEOUT, float("nan"), f"not done after {TIMEOUT} s"
    if finished.returncode != 0:
        return float("nan"), float("nan"), f"aborted (exit {finished.returncode})"
    fields = finished.stdout.split(maxsplit=3)
    return float(fields[1]), float(fields[2]), fields[3].strip()


def best(build, mode, path, runs):
    results = [run(build, mode, path) for _ in range(runs)]
    return min(r[0] for r in results), max(r[1] for r in results), results[0][2]


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    work = sys.argv[2] if len(sys.argv) > 2 else "/tmp/tavik-input-bounds"
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    os.makedirs(work, exist_ok=True)
    big_dir = os.path.join(work, "big")
    os.makedirs(big_dir, exist_ok=True)
    files = [
        ("hostile 490 KB", ensure(os.path.join(work, "hostile.trcx"), write_hostile)),
        ("100,000 components", ensure(os.path.join(work, "components.trcx"), write_components, 100000)),
        ("200 MB", ensure(os.path.join(big_dir, "big.trcx"), write_components, None, 200 * 1000 * 1000)),
    ]
    with open(os.path.join(big_dir, "version.txt"), "w") as version:
        version.write("000001-en\n")

    print(f"{'catalogue':20} {'size':>9} {'load s':>8} {'load MiB':>9} {'pugixml s':>10} {'pugixml MiB':>12}"
          f" {'time x':>7} {'mem/(4xsize+50MiB)':>19}  result")
    for name, path in files:
        size = os.path.getsize(path)
        bare_time, bare_mem, _ = best(build, "pugixml", path, runs)
        load_time, load_mem, result = best(build, "table", path, runs)
        print(f"{name:20} {size / MiB:8.1f}M {load_time:8.3f} {load_mem:9.1f} {bare_time:10.3f} {bare_mem:12.1f}"
              f" {load_time / bare_time:7.2f} {load_mem / (4 * size / MiB + 50):19.2f}  {result}")

    tool = os.path.join(build, "tavik-tool")
    env = dict(os.environ, LANG="en_US.UTF-8", HOME=work, XDG_DATA_HOME=os.path.join(work, "data"))
    timings = []
    for _ in range(runs):
        finished = subprocess.run(["/usr/bin/time", "-f", "%U %S %M", tool, "--library", big_dir, "types"], env=env,
                                  check=True, capture_output=True, text=True, preexec_fn=limit_memory)
        user, system, peak = finished.stderr.strip().splitlines()[-1].split()
        timings.append((float(user) + float(system), int(peak) / 1024))
    print(f"tavik-tool types on the 200 MB catalogue: {min(t for t, _ in timings):.3f} s, "
          f"{max(m for _, m in timings):.1f} MiB peak")

    for name, size in (("1 MB", 1000 * 1000), ("64 MB", 64 * MiB - 4096)):
        path = ensure(os.path.join(work, f"hostile-{size}.mo"), write_hostile_mo, size)
        seconds, memory, result = best(build, "mo", path, 1)
        print(f".mo open and lookups, hostile {name}: {seconds:.3f} s, {memory:.1f} MiB peak ({result})")


if __name__ == "__main__":
    main()
