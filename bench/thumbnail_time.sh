#!/usr/bin/env bash
# How long a 256-pixel thumbnail of the 100 MiB NFO and of a 4 MiB ANSI picture take
# against one of the 16 KiB NFO (`glintra-render --size 256`, offscreen), the files and
# every build in the same interleaved rounds; the table gives medians over the rounds and
# the ratios to the 16 KiB NFO.
#
#   bench/thumbnail_time.sh [--rounds N] [--also LABEL=GLINTRA_RENDER]... [BUILD_DIR]
#
# The NFOs are made by bench/gen_nfo.py once, under $GLINTRA_BENCH_DATA (default
# /tmp/glintra-bench), as bench/launch_time.sh makes them; the ANSI picture (rows of
# bright blue blocks, past the grid's bound of cells) is made here.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROUNDS=7 BUILD=$HERE/../build-release-gcc
ALSO=()
while [ $# -gt 0 ]; do
    case "$1" in
        --also) ALSO+=("$2"); shift ;;
        --rounds) ROUNDS=$2; shift ;;
        -*) echo "unknown option $1" >&2; exit 2 ;;
        *) BUILD=$1 ;;
    esac
    shift
done
RENDER=$(cd "$BUILD" && pwd)/glintra-render
[ -x "$RENDER" ] || { echo "missing $RENDER" >&2; exit 1; }
DATA=${GLINTRA_BENCH_DATA:-/tmp/glintra-bench}
mkdir -p "$DATA"
FILES=(nfo-16K.nfo nfo-100M.nfo)
for f in "${FILES[@]}"; do
    [ -s "$DATA/$f" ] && continue
    s=${f#nfo-}
    python3 "$HERE/gen_nfo.py" file "$DATA/$f.part" --size "${s%.nfo}" >/dev/null
    mv "$DATA/$f.part" "$DATA/$f"
done
ART=art-4M.ans
if [ ! -s "$DATA/$ART" ]; then
    python3 - "$DATA/$ART.part" <<'PY'
import sys
row = b"\x1b[1;34;44m" + b"\xdb" * 60 + b"\x1b[0m\r\n"
with open(sys.argv[1], "wb") as out:
    out.write(row * ((4 << 20) // len(row) + 1))
PY
    mv "$DATA/$ART.part" "$DATA/$ART"
fi
FILES+=("$ART")
for f in "${FILES[@]}"; do cat "$DATA/$f" >/dev/null; done  # every figure is for cached files
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export QT_QPA_PLATFORM=offscreen HOME=$WORK XDG_CONFIG_HOME=$WORK XDG_RUNTIME_DIR=$WORK
ENTRIES=(glintra=$RENDER "${ALSO[@]}")
python3 - "$ROUNDS" "$DATA" "$WORK" "${ENTRIES[@]}" <<'PY'
import statistics, subprocess, sys, time
rounds, data, work, entries = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4:]
files = ["nfo-16K.nfo", "nfo-100M.nfo", "art-4M.ans"]
times = {}
for r in range(rounds):
    order = entries[r % len(entries):] + entries[:r % len(entries)]
    for entry in order:
        who, program = entry.split("=", 1)
        for f in files:
            start = time.perf_counter()
            subprocess.run([program, "--size", "256", f"{data}/{f}", f"{work}/{who}-{f}.png"],
                           check=True, stderr=subprocess.DEVNULL)
            times.setdefault((who, f), []).append(time.perf_counter() - start)
print("| program | 16 KiB NFO | 100 MiB NFO | ratio | 4 MiB ANSI | ratio |")
print("|---|---|---|---|---|---|")
for entry in entries:
    who = entry.split("=", 1)[0]
    small, large, art = (statistics.median(times[(who, f)]) for f in files)
    print(f"| {who} | {small * 1000:.0f} ms | {large * 1000:.0f} ms | {large / small:.2f} "
          f"| {art * 1000:.0f} ms | {art / small:.2f} |")
PY
