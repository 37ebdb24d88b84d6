#!/usr/bin/env bash
# First the quality the steps 95, 90, ... land on under a table of limits,
# with libjpeg's standard Huffman tables (before) and with tables fitted to
# each picture (after), over framed results and the photos of the shared
# sample folder when it is there; then the bytes at each step beside
# ImageMagick's on the same pixels (its own fitted tables, 4:2:0 asked for,
# as it samples chroma fully from quality 90 up otherwise).
# Then the weight search on a 750 x 570 framed result, for a limit that the steps
# 95, 90, ... meet at 55: ours (bench_save) against ImageMagick's
# `convert in.ppm -define jpeg:extent=NNNkb out.jpg` on the same pixels.
# Both are timed as whole processes (median of REPEATS runs, default 15), on
# all cores and on one core; each tool's one-encode run (ours with no limit,
# convert without extent) is shown too, and subtracted to give the cost of the
# search alone. Then the in-memory timings of bench_save.
#   BUILD=dir   build folder (default: build/ at the top of the tree); it is
#               configured with -DBORDALYS_BENCH=ON when bench_save is missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
repeats="${REPEATS:-15}"

im="$(command -v convert-im6.q16 || command -v magick || command -v convert || true)"
[[ -n "$im" ]] || { echo "ImageMagick's convert is needed (package imagemagick)" >&2; exit 1; }
bench="$(bench_program bench_save)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$bench" --export "$work" >"$work/export.txt"
tailleko="$(sed -n 's/^tailleko: //p' "$work/export.txt")"
ppm="$work/result.ppm"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}'; }

samples="${BORDALYS_TESTDATA:-$root/../shared/testdata}"
photos=()
for name in exif/canon_pillow_flower.jpg iptc/gm_sunrise.jpg exif/nikon_jhead_35mmequiv-tag.jpg \
    comment/jhead_gps-many-digits.jpg; do
    [[ -f "$samples/$name" ]] && photos+=("$samples/$name")
done
echo "quality chosen under a limit: standard tables (before), fitted tables (after)"
"$bench" --table "${photos[@]}"
echo

echo "bytes at each quality, 750x570 result: ours standard, ours fitted, convert -sampling-factor 2x2"
printf "%4s %10s %10s %10s %15s %15s\n" Q standard fitted convert fitted/standard fitted/convert
"$bench" --sizes "$ppm" | while read -r q standard fitted; do
    "$im" "$ppm" -sampling-factor 2x2,1x1,1x1 -quality "$q" "$work/q.jpg"
    theirs=$(stat -c %s "$work/q.jpg")
    printf "%4s %10s %10s %10s %15s %15s\n" "$q" "$standard" "$fitted" "$theirs" "$(ratio "$fitted" "$standard")" \
        "$(ratio "$fitted" "$theirs")"
done
echo

echo "pixels: 750x570, limit ${tailleko} KB (the steps meet it at quality 55)"
echo "ours: $("$bench" --save "$ppm" "$tailleko" "$work/ours.jpg" | paste -sd' ')"
"$im" "$ppm" -define "jpeg:extent=${tailleko}kb" "$work/im.jpg"
echo "convert: quality: $(identify -format %Q "$work/im.jpg" 2>/dev/null || echo '?') bytes: $(stat -c %s "$work/im.jpg")"
echo

for cores in "all cores" "one core"; do
    pin=()
    if [[ "$cores" == "one core" ]]; then
        command -v taskset >/dev/null || continue
        pin=(taskset -c 0)
    fi
    ours=$(median_ms "${pin[@]}" "$bench" --save "$ppm" "$tailleko" "$work/ours.jpg")
    ours1=$(median_ms "${pin[@]}" "$bench" --save "$ppm" 0 "$work/ours0.jpg")
    theirs=$(median_ms "${pin[@]}" "$im" "$ppm" -define "jpeg:extent=${tailleko}kb" "$work/im.jpg")
    theirs1=$(median_ms "${pin[@]}" "$im" "$ppm" "$work/im0.jpg")
    search_ours=$(awk -v a="$ours" -v b="$ours1" 'BEGIN {printf "%.2f", a - b}')
    search_theirs=$(awk -v a="$theirs" -v b="$theirs1" 'BEGIN {printf "%.2f", a - b}')
    echo "$cores: process ms   ours ${ours}  convert ${theirs}  convert/ours $(ratio "$theirs" "$ours")"
    echo "$cores: one encode   ours ${ours1}  convert ${theirs1}"
    echo "$cores: search alone ours ${search_ours}  convert ${search_theirs}  convert/ours $(ratio "$search_theirs" "$search_ours")"
done
echo
"$bench" --benchmark_min_time=0.3 2>/dev/null | grep -E '^(BM_|Benchmark)'
