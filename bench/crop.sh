#!/usr/bin/env bash
# Cropping a 24-megapixel photo (6000 x 4000) and handing it to the editor.
# First the pixel memory one crop and hand-over makes, against one full-size
# copy of the photo; then, as whole processes on the same PPM (median of
# REPEATS runs, default 7), our crop against ImageMagick's
# `convert in.ppm -crop WxH+X+Y +repage out.ppm` for the same rectangle; then
# the in-memory timings of bench_crop (format choice, adapttaillemax, crop and
# hand-over).
#   BUILD=dir   build folder (default: build-bench/ at the top of the tree)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
repeats="${REPEATS:-7}"

im="$(command -v convert-im6.q16 || command -v magick || command -v convert || true)"
[[ -n "$im" ]] || { echo "ImageMagick's convert is needed (package imagemagick)" >&2; exit 1; }
bench="$(bench_program bench_crop)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$bench" --memory 2>/dev/null
echo

"$im" -size 6000x4000 gradient:navy-orange "$work/photo.ppm"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}'; }
for format in 4 8; do
    geometry="$("$bench" --plan 6000 4000 "$format")"
    ours=$(median_ms "$bench" --process "$work/photo.ppm" "$work/ours.ppm" "$format")
    theirs=$(median_ms "$im" "$work/photo.ppm" -crop "$geometry" +repage "$work/im.ppm")
    echo "format $format ($geometry): process ms  ours ${ours}  convert ${theirs}  convert/ours $(ratio "$theirs" "$ours")"
done
echo
"$bench" --benchmark_min_time=0.2 2>/dev/null | grep -E '^(BM_|Benchmark)'
