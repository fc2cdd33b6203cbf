#!/usr/bin/env python3
"""glintra-render timed from outside, in one interleaved run (Python standard library only).

  bench/render_bench.py [--rounds N] [BUILD_DIR]

Each round runs, one after another: glintra-render on the 16 KiB NFO, Debian's ansilove on the
same file, a 256-pixel thumbnail of the largest file of the shared corpus (../shared/corpus
beside the source tree; left out when absent), a 256-pixel thumbnail of a 100 MiB NFO, and the
inputs that must fail at once (a FIFO nobody writes to, one whose writer stays silent,
/dev/zero, a folder). The table gives each one's median wall time and peak memory (the
process's maximum resident set) over the rounds, and the ratios the targets are stated in.
The files are made by bench/gen_nfo.py once, under $GLINTRA_BENCH_DATA (default
/tmp/glintra-bench), and read once before timing, so every figure is for cached files.
ansilove comes from scripts/install-deps.sh --tests; it is never a dependency of the package.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def run(argv):
    """Wall time in seconds, peak memory in bytes and exit status of one run."""
    start = time.perf_counter()
    with open(os.devnull, "wb") as null:
        proc = subprocess.Popen(argv, stdout=null, stderr=null)
        _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    return time.perf_counter() - start, usage.ru_maxrss * 1024, proc.returncode


def largest_corpus_file():
    files = os.path.join(HERE, "..", "..", "shared", "corpus", "files")
    best = None
    for root, _, names in os.walk(files):
        for name in names:
            path = os.path.join(root, name)
            if best is None or os.path.getsize(path) > os.path.getsize(best):
                best = path
    return best


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("build", nargs="?", default=os.path.join(HERE, "..", "build-release-gcc"))
    args = parser.parse_args()
    render = os.path.join(os.path.abspath(args.build), "glintra-render")
    if not os.access(render, os.X_OK):
        sys.exit(f"missing {render} (cmake --preset release-gcc && cmake --build --preset release-gcc)")
    ansilove = shutil.which("ansilove")
    if not ansilove:
        sys.exit("ansilove is missing (scripts/install-deps.sh --tests)")

    data = os.environ.get("GLINTRA_BENCH_DATA", "/tmp/glintra-bench")
    os.makedirs(data, exist_ok=True)
    for size in ("16K", "100M"):
        path = os.path.join(data, f"nfo-{size}.nfo")
        if not (os.path.exists(path) and os.path.getsize(path)):
            subprocess.run([sys.executable, os.path.join(HERE, "gen_nfo.py"), "file", path, "--size", size],
                           check=True, stdout=subprocess.DEVNULL)
    nfo16k = os.path.join(data, "nfo-16K.nfo")
    nfo100m = os.path.join(data, "nfo-100M.nfo")
    corpus = largest_corpus_file()

    work = tempfile.mkdtemp(prefix="glintra-render-bench-")
    try:
        # A home and settings of the bench's own: the defaults, nothing of the user's read.
        env_home = os.path.join(work, "home")
        os.makedirs(env_home)
        os.environ.update(HOME=env_home, XDG_CONFIG_HOME=os.path.join(env_home, ".config"))
        fifo = os.path.join(work, "fifo")
        silent = os.path.join(work, "silent")
        os.mkfifo(fifo)
        os.mkfifo(silent)
        holder = os.open(silent, os.O_RDWR | os.O_NONBLOCK)  # a writer that never writes
        out = os.path.join(work, "out.png")
        cases = [
            ("glintra-render, 16 KiB NFO", [render, nfo16k, out], 0),
            ("ansilove, 16 KiB NFO", [ansilove, nfo16k, "-o", out], 0),
        ]
        if corpus:
            cases.append((f"thumbnail 256 px, {os.path.basename(corpus)} ({os.path.getsize(corpus)} bytes)",
                          [render, "--size", "256", corpus, out], 0))
        cases += [
            ("thumbnail 256 px, 100 MiB NFO", [render, "--size", "256", nfo100m, out], 0),
            ("error: FIFO without a writer", [render, fifo, out], 1),
            ("error: FIFO with a silent writer", [render, silent, out], 1),
            ("error: /dev/zero", [render, "/dev/zero", out], 1),
            ("error: a folder", [render, work, out], 1),
        ]
        for _, argv, _ in cases:
            for path in argv[1:]:
                if os.path.isfile(path):
                    with open(path, "rb") as f:
                        while f.read(1 << 20):
                            pass
        times = {name: [] for name, _, _ in cases}
        peaks = {name: [] for name, _, _ in cases}
        for _ in range(args.rounds):
            for name, argv, want in cases:
                seconds, peak, code = run(argv)
                if code != want:
                    sys.exit(f"{name}: exit status {code}, expected {want}")
                times[name].append(seconds)
                peaks[name].append(peak)
        os.close(holder)
    finally:
        shutil.rmtree(work)

    median = {name: statistics.median(v) for name, v in times.items()}
    print(f"medians of {args.rounds} interleaved rounds")
    print(f"{'run':<60} {'time':>9} {'peak memory':>12}")
    for name, _, _ in cases:
        print(f"{name:<60} {median[name] * 1000:7.1f} ms {statistics.median(peaks[name]) / 2**20:8.1f} MiB")
    ratio = median["glintra-render, 16 KiB NFO"] / median["ansilove, 16 KiB NFO"]
    print(f"glintra-render / ansilove on the 16 KiB NFO: {ratio:.2f} (target: at most 2)")
    big = statistics.median(peaks["thumbnail 256 px, 100 MiB NFO"]) / os.path.getsize(nfo100m)
    print(f"100 MiB thumbnail: {median['thumbnail 256 px, 100 MiB NFO'] * 1000:.0f} ms (target: under 1 s), "
          f"peak memory {big:.2f} x the file (target: at most 1.5)")


main()
