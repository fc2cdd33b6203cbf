#!/usr/bin/env bash
# Contact sheets of thumbnails: every file of a corpus folder drawn by `glintra-render --size N
# --centre whole` (the thumbnailer's line) at 128 and 256 pixels, tiled with their names and
# sizes by ImageMagick's montage, to look at with one's own eyes: which art a file manager would
# show legibly, which not. A file the renderer refuses gets a tile that says so.
#
#   contact_sheet.sh [--render GLINTRA_RENDER] [--per-sheet N] CORPUS_DIR OUT_DIR
#
# CORPUS_DIR is a folder of files, or a corpus with its files under files/. The sheets are
# OUT_DIR/sheet-<size>-<page>.png; the single thumbnails stay under OUT_DIR/<size>/.
set -euo pipefail

render=glintra-render
per_sheet=40
while [ $# -gt 0 ]; do
    case $1 in
        --render) render=$2; shift 2 ;;
        --per-sheet) per_sheet=$2; shift 2 ;;
        -*) echo "unknown option $1" >&2; exit 2 ;;
        *) break ;;
    esac
done
[ $# -eq 2 ] || { sed -n '8p' "$0" >&2; exit 2; }
corpus=$1 out=$2
[ -d "$corpus/files" ] && corpus=$corpus/files
command -v montage >/dev/null || { echo "needs ImageMagick's montage (scripts/install-deps.sh --tests)" >&2; exit 1; }
command -v "$render" >/dev/null || [ -x "$render" ] || { echo "no renderer $render" >&2; exit 1; }
render=$(command -v "$render" || echo "$render")

mkdir -p "$out"
# The renderer reads its face and colours from the settings file: a home of its own keeps this
# machine's choices out of the pictures.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

mapfile -d '' files < <(find "$corpus" -type f -print0 | sort -z)
[ ${#files[@]} -gt 0 ] || { echo "no files under $corpus" >&2; exit 1; }
echo "${#files[@]} files from $corpus"

for size in 128 256; do
    mkdir -p "$out/$size"
    args=()
    for i in "${!files[@]}"; do
        file=${files[$i]}
        tile=$out/$size/$(printf '%04d' "$i").png
        name=${file#"$corpus"/}
        # The last two parts of the path: the file and the package or pack it came from.
        [ "$(tr -cd / <<<"$name" | wc -c)" -gt 1 ] && name=$(basename "$(dirname "$name")")/$(basename "$name")
        # As many characters as the tile's width holds, the end of the name kept.
        chars=$((size / 6))
        [ ${#name} -gt $chars ] && name=${name:0:$((chars / 3))}…${name: -$((chars - chars / 3 - 1))}
        name=${name//%/%%}  # montage expands % escapes in labels
        if HOME=$home XDG_CONFIG_HOME=$home/.config timeout 60 "$render" --size "$size" --centre whole \
            "$file" "$tile" 2>"$home/error"; then
            label="$name
$(identify -format '%wx%h' "$tile")"
        else
            convert -size "${size}x$((size / 2))" xc:'#400' "$tile"
            label="$name
failed: $(head -c 60 "$home/error" | tr '\n' ' ')"
        fi
        args+=(-label "$label" "$tile")
    done
    # Pages of per_sheet tiles, eight to a row.
    page=1
    for ((first = 0; first < ${#args[@]}; first += per_sheet * 3)); do
        sheet=$out/sheet-$size-$(printf '%02d' "$page").png
        montage "${args[@]:first:per_sheet * 3}" -tile 8x -geometry "${size}x${size}>+6+6" \
            -background '#303030' -fill '#e0e0e0' -pointsize $((size >= 256 ? 13 : 10)) "$sheet"
        echo "$sheet"
        page=$((page + 1))
    done
done
