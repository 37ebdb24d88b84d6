#!/usr/bin/env bash
# The frame ornaments: GBlur beside GraphicsMagick's Gaussian blur of the same
# 750 x 570 picture (sigma 4), on one thread and on all, then the split of a
# whole render between its ornament calls.
#
#   bench/ornaments.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
bin="$(bench_program bench_ornaments)"
command -v gm >/dev/null || { echo "gm (graphicsmagick) is needed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
picture=$work/picture.ppm
gm convert -size 750x570 xc:gray +noise Random "$picture"

# Milliseconds per blur for ours: real_time of the CSV row.
ours_ms() {
    BORDALYS_BENCH_PICTURE=$picture "$bin" --benchmark_filter="^GBlur_750x570/threads:$1\$" \
        --benchmark_min_time=1 --benchmark_format=csv 2>/dev/null | awk -F, '/GBlur_750x570/ { print $3 }'
}

# Milliseconds per blur for gm: a convert with the blur less the same convert
# without it, so reading and writing the file do not count.
gm_ms() {
    local iterations=30 with without
    with=$(cd "$work" && env $1 gm benchmark -iterations $iterations convert picture.ppm -blur 0x4 out.ppm 2>&1 |
        awk '{ for (i = 1; i < NF; ++i) if ($(i + 1) == "total") print $i + 0 }')
    without=$(cd "$work" && env $1 gm benchmark -iterations $iterations convert picture.ppm out.ppm 2>&1 |
        awk '{ for (i = 1; i < NF; ++i) if ($(i + 1) == "total") print $i + 0 }')
    awk -v a="$with" -v b="$without" -v n=$iterations 'BEGIN { printf "%.2f", (a - b) * 1000 / n }'
}

echo "GBlur, 750 x 570, radius 4, against gm convert -blur 0x4"
printf '%-12s %12s %12s %10s\n' threads "ours (ms)" "gm (ms)" "gm / ours"
for run in "one 1 OMP_NUM_THREADS=1" "all 0 OMP_NUM_THREADS=$(nproc)"; do
    read -r label ours_threads gm_env <<<"$run"
    ours=$(ours_ms "$ours_threads")
    peer=$(gm_ms "$gm_env")
    awk -v l="$label" -v o="$ours" -v p="$peer" 'BEGIN { printf "%-12s %12.2f %12.2f %10.1f\n", l, o, p, p / o }'
done

echo
echo "A 6000 x 4000 photo rendered (full: 1 at full size, 0 at the default 750) and each"
echo "ornament call of that render alone (scene 0: 3D frame, internal shadow; 1: 3D frame,"
echo "external shadow; 2: blurred frame, external shadow)"
"$bin" --benchmark_filter='^(Dessine|Frame|Shadow|BorderLines|FrameBlur)/' 2>/dev/null
