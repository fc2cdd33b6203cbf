#!/usr/bin/env bash
# Launch timing from outside, on a private X server: how long Glintra takes from its start to
# a shown window (mapped, painted, then quiet for 300 ms) beside a bare Qt window that never
# reads the file, its peak memory, and how long it takes to close when asked. Rounds are
# interleaved (bare, Glintra, next file...; each round begins one program further along the
# list) and the table gives medians over the rounds.
#
#   bench/launch_time.sh [--rounds N] [--quick] [--only REGEX] [--also LABEL=PROGRAM]... [BUILD_DIR]
#
# BUILD_DIR (default build-release-gcc) is a build with GLINTRA_BUILD_BENCH=ON: cmake --preset
# release-gcc && cmake --build --preset release-gcc. The files are made by bench/gen_nfo.py
# once, under $GLINTRA_BENCH_DATA (default /tmp/glintra-bench): CP437 notes of 16 KiB to 1 GiB,
# a folder of 100,000 entries, a single line of 50 MiB, 100 MiB of UTF-8 (1 % multi-byte, and
# mostly Cyrillic) and of UTF-16, and 20 KB of ANSI colour art with its SAUCE record. --quick: 3 rounds, small files. --only: the files whose
# names match REGEX (grep -E), made only when they are timed. --also: another build of the
# viewer (an earlier commit, say) timed in the same rounds, a row of its own per file.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROUNDS=7 QUICK=0 ONLY="" BUILD=$HERE/../build-release-gcc
ALSO=()
while [ $# -gt 0 ]; do
    case "$1" in
        --also) ALSO+=("$2"); shift ;;
        --rounds) ROUNDS=$2; shift ;;
        --quick) QUICK=1; ROUNDS=3 ;;
        --only) ONLY=$2; shift ;;
        -*) echo "unknown option $1" >&2; exit 2 ;;
        *) BUILD=$1 ;;
    esac
    shift
done
BUILD=$(cd "$BUILD" && pwd)
APP=$BUILD/glintra BARE=$BUILD/bench/glintra_bare_window PROBE=$BUILD/bench/glintra_launch_probe
for f in "$APP" "$BARE" "$PROBE"; do
    [ -x "$f" ] || { echo "missing $f (build with -DGLINTRA_BUILD_BENCH=ON)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is missing (scripts/install-deps.sh --tests)" >&2; exit 1; }

DATA=${GLINTRA_BENCH_DATA:-/tmp/glintra-bench}
mkdir -p "$DATA"
FILES=(nfo-16K.nfo ansi-20K.ans folder-100k/00-open-me.nfo nfo-1M.nfo nfo-10M.nfo nfo-100M.nfo line-50M.nfo
       utf8-100M.nfo cyrillic-100M.nfo utf16-100M.nfo nfo-1G.nfo)
[ $QUICK = 1 ] && FILES=(nfo-16K.nfo ansi-20K.ans folder-100k/00-open-me.nfo nfo-1M.nfo)
if [ -n "$ONLY" ]; then
    mapfile -t FILES < <(printf '%s\n' "${FILES[@]}" | grep -E -- "$ONLY" || true)
    [ ${#FILES[@]} -gt 0 ] || { echo "no file matches $ONLY" >&2; exit 2; }
fi
# Each file made once, whole or not at all (another run may be reading the folder).
make_file() {
    local name=$1; shift
    [ -s "$DATA/$name" ] && return
    python3 "$HERE/gen_nfo.py" "$1" "$DATA/$name.part" "${@:2}" >/dev/null
    mv "$DATA/$name.part" "$DATA/$name"
}
for f in "${FILES[@]}"; do
    case "$f" in
        nfo-*.nfo) s=${f#nfo-}; make_file "$f" file --size "${s%.nfo}" ;;
        line-50M.nfo) make_file "$f" longline --size 50M ;;
        utf8-100M.nfo) make_file "$f" utf8 --size 100M ;;
        cyrillic-100M.nfo) make_file "$f" utf8 --size 100M --cyrillic ;;
        utf16-100M.nfo) make_file "$f" utf16 --size 100M ;;
        ansi-20K.ans) make_file "$f" ansi --size 20K ;;
        folder-100k/*)
            make_file nfo-16K.nfo file --size 16K
            if [ ! -e "$DATA/folder-100k/00-open-me.nfo" ]; then
                rm -rf "$DATA/folder-100k"
                python3 "$HERE/gen_nfo.py" folder "$DATA/folder-100k" --entries 100000 --dirs 100 \
                    --with "$DATA/nfo-16K.nfo" >/dev/null
            fi ;;
    esac
done
for f in "${FILES[@]}"; do cat "$DATA/$f" >/dev/null; done  # every figure is for cached files

# A private X server, session bus and home, so that nothing of the user's is read or written.
WORK=$(mktemp -d)
XPID="" BUSPID=""
trap '[ -z "$XPID" ] || kill "$XPID"; [ -z "$BUSPID" ] || kill "$BUSPID"; rm -rf "$WORK"' EXIT
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XPID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || { cat "$WORK/xvfb.log" >&2; exit 1; }
mkdir -p "$WORK/home/.config" "$WORK/run" && chmod 700 "$WORK/run"
export DISPLAY=":$(cat "$WORK/display")" HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/.config \
       XDG_RUNTIME_DIR=$WORK/run QT_QPA_PLATFORM=xcb NO_AT_BRIDGE=1 QT_ACCESSIBILITY=0 LC_ALL=C.UTF-8
unset DBUS_SESSION_BUS_ADDRESS
if command -v dbus-daemon >/dev/null; then
    dbus-daemon --session --nofork --address="unix:path=$WORK/run/bus" 2>/dev/null &
    BUSPID=$!
    for _ in $(seq 50); do [ -S "$WORK/run/bus" ] && break; sleep 0.1; done
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$WORK/run/bus
fi

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); $ROUNDS rounds" >&2
ENTRIES=(bare=$BARE glintra=$APP "${ALSO[@]}")
for round in $(seq "$ROUNDS"); do
    # Each round starts one program further along: a program launched right after another
    # one exits was measured up to 4 ms slower than the same binary launched later in the
    # round, so every program takes every place in turn.
    shift_by=$(( (round - 1) % ${#ENTRIES[@]} ))
    ORDER=("${ENTRIES[@]:shift_by}" "${ENTRIES[@]:0:shift_by}")
    for f in "${FILES[@]}"; do
        for entry in "${ORDER[@]}"; do
            who=${entry%%=*} bin=${entry#*=}
            out=$("$PROBE" -t 60 -q 300 -- "$bin" "$DATA/$f" || true)
            # cat of the file, the cost of the bytes alone
            cat_s=$(python3 -c 'import sys,time; t=time.perf_counter(); open(sys.argv[1],"rb").read(); print("%.4f" % (time.perf_counter()-t))' "$DATA/$f")
            echo "{\"round\":$round,\"file\":\"$f\",\"who\":\"$who\",\"cat\":$cat_s,\"probe\":$out}" >>"$WORK/raw.jsonl"
        done
    done
    echo "round $round done" >&2
done
cp "$WORK/raw.jsonl" "$DATA/launch-raw.jsonl"

WHO=(glintra)
for entry in "${ALSO[@]}"; do WHO+=("${entry%%=*}"); done
python3 - "$WORK/raw.jsonl" "${#FILES[@]}" "${FILES[@]}" "${WHO[@]}" <<'PY'
import json, statistics, sys
rows = [json.loads(l) for l in open(sys.argv[1])]
count = int(sys.argv[2])
files, programs = sys.argv[3:3 + count], sys.argv[3 + count:]
med = statistics.median
label = len(programs) > 1
print(("| file | program " if label else "| file ") + "| bare Qt window | Glintra | Glintra over bare (median of rounds) | ratio | peak memory over bare | close | read of the file |")
print("|---|" + ("---|" if label else "") + "---|---|---|---|---|---|---|")
for f in files:
    for who in programs:
        name = f"| {f} | {who} " if label else f"| {f} "
        runs = {}
        for r in rows:
            if r["file"] == f and r["probe"]["status"] == "shown" and r["who"] in ("bare", who):
                runs.setdefault(r["round"], {})[r["who"]] = r
        pairs = [v for v in runs.values() if len(v) == 2]
        failed = sum(1 for r in rows if r["file"] == f and r["who"] == who and r["probe"]["status"] != "shown")
        if not pairs:
            print(f"{name}| no run shown ({failed} failed) |||||||")
            continue
        bare = [p["bare"]["probe"]["shown"] for p in pairs]
        app = [p[who]["probe"]["shown"] for p in pairs]
        diff = [p[who]["probe"]["shown"] - p["bare"]["probe"]["shown"] for p in pairs]
        mem = [(p[who]["probe"]["hwm_kib"] - p["bare"]["probe"]["hwm_kib"]) / 1024 for p in pairs]
        close = [p[who]["probe"]["close"] for p in pairs]
        codes = {p[who]["probe"]["exit"] for p in pairs}
        cat = [p[who]["cat"] for p in pairs]
        note = f" ({failed} failed)" if failed else ""
        print(f"{name}{note}| {med(bare)*1000:.0f} ms | {med(app)*1000:.0f} ms | {med(diff)*1000:+.0f} ms "
              f"| {med(app)/med(bare):.2f} | {med(mem):+.0f} MiB | {med(close)*1000:.0f} ms, exit {','.join(map(str, sorted(codes)))} "
              f"| {med(cat)*1000:.1f} ms |")
PY
