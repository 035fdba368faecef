#!/usr/bin/env python3
"""Start-up time of `tavik -h` on the bundled catalogue set against a bare Qt
program that shows one QMainWindow, offscreen, in one paired run: the two
programs start alternately, and the ratio of their median wall times is
reported.

    bench/startup.py BUILD_DIR [RUNS]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def timed(command, env):
    start = time.perf_counter()
    subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=home,
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"), TAVIK_UPDATE_URL="", LANG="en_US.UTF-8")
        tavik = [os.path.join(build, "tavik"), "-h"]
        bare = [os.path.join(build, "bench", "bench_bare_window")]
        timed(tavik, env), timed(bare, env)  # warm the file cache
        tavik_times, bare_times = [], []
        for _ in range(runs):
            tavik_times.append(timed(tavik, env))
            bare_times.append(timed(bare, env))
    t, b = statistics.median(tavik_times), statistics.median(bare_times)
    print(f"tavik -h   median {t * 1000:.1f} ms")
    print(f"bare Qt    median {b * 1000:.1f} ms")
    print(f"ratio      {t / b:.2f}  ({runs} paired runs)")


if __name__ == "__main__":
    main()
