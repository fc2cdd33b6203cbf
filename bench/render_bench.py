#!/usr/bin/env python3
"""glintra-render timed from outside, in one interleaved run (Python standard library only).

  bench/render_bench.py [--rounds N] [BUILD_DIR]
  bench/render_bench.py --corpus [--folder DIR ...] [--settings FILE] [--rounds N] [--list] [BUILD_DIR]

Each round runs, one after another: glintra-render on the 16 KiB NFO, Debian's ansilove on the
same file, a 256-pixel thumbnail of the largest file of the shared corpus (../shared/corpus
beside the source tree; left out when absent), a 256-pixel thumbnail of a 100 MiB NFO, and the
inputs that must fail at once (a FIFO nobody writes to, one whose writer stays silent,
/dev/zero, a folder). The table gives each one's median wall time and peak memory (the
process's maximum resident set) over the rounds, and the ratios the targets are stated in.
The files are made by bench/gen_nfo.py once, under $GLINTRA_BENCH_DATA (default
/tmp/glintra-bench), and read once before timing, so every figure is for cached files.
ansilove comes from scripts/install-deps.sh --tests; it is never a dependency of the package.

With --corpus, instead: every *.nfo, *.diz and *.ans file (any letter case) under the --folder folders
given, or else under the build's GLINTRA_CORPUS_DIR and GLINTRA_CORPUS2_DIR (its CMakeCache.txt;
the environment variables of those names come first), is drawn by glintra-render and by
ansilove in each round, the two in turns (which goes first alternates from round to round). Per
file: the median wall time of each over the rounds and the bytes of each picture; then, for the
NFO and DIZ files and for the .ans files apart, the geometric means of the time ratio and of the
byte ratio (glintra-render / ansilove). A file either program refuses is named and left out.
--settings FILE renders with that settings file (Glintra_v1.0.ini) in place of the defaults:
the way to measure another face, such as the DOS screen face.
"""
import argparse
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def run(argv, cpu=False):
    """Wall time in seconds, peak memory in bytes (or with `cpu` the processor time, user and
    system, in seconds) and exit status of one run."""
    start = time.perf_counter()
    with open(os.devnull, "wb") as null:
        proc = subprocess.Popen(argv, stdout=null, stderr=null)
        _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    used = usage.ru_utime + usage.ru_stime if cpu else usage.ru_maxrss * 1024
    return time.perf_counter() - start, used, proc.returncode


def largest_corpus_file():
    files = os.path.join(HERE, "..", "..", "shared", "corpus", "files")
    best = None
    for root, _, names in os.walk(files):
        for name in names:
            path = os.path.join(root, name)
            if best is None or os.path.getsize(path) > os.path.getsize(best):
                best = path
    return best


KINDS = (".nfo", ".diz", ".ans")


def corpus_folders(build):
    """The corpus folders the build's tests read, the environment first."""
    cache = {}
    try:
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8", errors="replace") as f:
            for line in f:
                name, _, value = line.strip().partition("=")
                cache[name.split(":")[0]] = value
    except OSError:
        pass
    found = []
    for name in ("GLINTRA_CORPUS_DIR", "GLINTRA_CORPUS2_DIR"):
        folder = os.environ.get(name) or cache.get(name)
        if folder:
            found.append(folder)
    return found


def corpus_files(folders):
    files = []
    for folder in folders:
        for root, _, names in os.walk(folder):
            for name in sorted(names):
                if os.path.splitext(name)[1].lower() in KINDS:
                    files.append(os.path.join(root, name))
    return sorted(files)


def geomean(values):
    return math.exp(sum(math.log(v) for v in values) / len(values)) if values else float("nan")


def bench_corpus(args, render, ansilove):
    folders = args.folder or corpus_folders(os.path.abspath(args.build))
    folders = [f for f in folders if os.path.isdir(f)]
    files = corpus_files(folders)
    if not files:
        print("no corpus folder with NFO, DIZ or .ans files (give one, or set GLINTRA_CORPUS_DIR): skipped")
        return
    work = tempfile.mkdtemp(prefix="glintra-render-bench-")
    try:
        config = os.path.join(work, "home", ".config")
        os.makedirs(config)
        os.environ.update(HOME=os.path.join(work, "home"), XDG_CONFIG_HOME=config)
        if args.settings:
            shutil.copyfile(args.settings, os.path.join(config, "Glintra_v1.0.ini"))
        ours, theirs = os.path.join(work, "glintra.png"), os.path.join(work, "ansilove.png")
        tools = {"glintra": lambda path: [render, path, ours], "ansilove": lambda path: [ansilove, path, "-o", theirs]}
        outputs = {"glintra": ours, "ansilove": theirs}
        times = {path: {"glintra": [], "ansilove": []} for path in files}
        cpus = {path: {"glintra": [], "ansilove": []} for path in files}
        sizes = {path: {} for path in files}
        refused = {}
        for path in files:
            with open(path, "rb") as f:
                f.read()
        for round_ in range(args.rounds):
            order = ("glintra", "ansilove") if round_ % 2 == 0 else ("ansilove", "glintra")
            for path in files:
                if path in refused:
                    continue
                for tool in order:
                    if os.path.exists(outputs[tool]):
                        os.unlink(outputs[tool])
                    seconds, cpu, code = run(tools[tool](path), cpu=True)
                    if code != 0 or not os.path.exists(outputs[tool]):
                        refused[path] = f"{tool} exit status {code}"
                        break
                    times[path][tool].append(seconds)
                    cpus[path][tool].append(cpu)
                    sizes[path][tool] = os.path.getsize(outputs[tool])
    finally:
        shutil.rmtree(work)

    print(f"medians of {args.rounds} interleaved rounds" + (f", settings {args.settings}" if args.settings else ", default settings"))
    groups = {"NFO and DIZ": [], ".ans": []}
    if args.list:
        print(f"{'file':<40} {'glintra':>9} {'ansilove':>9} {'time':>6} {'cpu':>6} {'bytes':>9} {'ansilove':>9} {'bytes':>6}")
    for path in files:
        if path in refused:
            print(f"left out: {path}: {refused[path]}")
            continue
        ours_t, theirs_t = (statistics.median(times[path][t]) for t in ("glintra", "ansilove"))
        ours_c, theirs_c = (statistics.median(cpus[path][t]) for t in ("glintra", "ansilove"))
        ours_b, theirs_b = sizes[path]["glintra"], sizes[path]["ansilove"]
        group = ".ans" if path.lower().endswith(".ans") else "NFO and DIZ"
        row = (ours_t / theirs_t, ours_b / theirs_b, ours_c / max(theirs_c, 1e-3), ours_t, theirs_t)
        groups[group].append(row)
        if args.list:
            print(f"{os.path.basename(path)[:40]:<40} {ours_t * 1000:6.1f} ms {theirs_t * 1000:6.1f} ms {row[0]:6.2f} {row[2]:6.2f} "
                  f"{ours_b:9d} {theirs_b:9d} {row[1]:6.2f}")
    print("glintra-render / ansilove, geometric means (least-most); the processor time (user and system) beside the wall time")
    print(f"{'files':<12} {'n':>3} {'time':>5} {'(least-most)':>12} {'cpu':>5} {'(least-most)':>12} {'bytes':>5} {'(least-most)':>12}"
          f" {'glintra':>9} {'ansilove':>9}")
    for name, rows in groups.items():
        if not rows:
            continue

        def cell(i):
            v = [r[i] for r in rows]
            return f"{geomean(v):5.2f} {min(v):5.2f}-{max(v):<6.2f}"
        print(f"{name:<12} {len(rows):>3} {cell(0)} {cell(2)} {cell(1)} {geomean([r[3] for r in rows]) * 1000:6.1f} ms "
              f"{geomean([r[4] for r in rows]) * 1000:6.1f} ms")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--corpus", action="store_true", help="glintra-render against ansilove over the corpus's files")
    parser.add_argument("--folder", action="append", metavar="DIR",
                        help="with --corpus: a corpus folder (repeatable; default: the build's corpus folders)")
    parser.add_argument("--settings", metavar="FILE", help="with --corpus: render with this settings file")
    parser.add_argument("--list", action="store_true", help="with --corpus: a line for each file")
    parser.add_argument("build", nargs="?", default=os.path.join(HERE, "..", "build-release-gcc"))
    args = parser.parse_args()
    render = os.path.join(os.path.abspath(args.build), "glintra-render")
    if not os.access(render, os.X_OK):
        sys.exit(f"missing {render} (cmake --preset release-gcc && cmake --build --preset release-gcc)")
    ansilove = shutil.which("ansilove")
    if not ansilove:
        sys.exit("ansilove is missing (scripts/install-deps.sh --tests)")
    if args.corpus:
        bench_corpus(args, render, ansilove)
        return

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
