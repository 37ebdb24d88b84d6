#!/usr/bin/env bash
# Shrinking a 6000 x 4000 photo to 750 x 500 with the Lanczos kernel: ours
# (bench_render) against `gm convert -filter Lanczos -resize 750x500!` on the
# same pixels, with all cores and with one thread. Times are medians of
# REPEATS runs (default 7). Ours is timed in memory; gm's time includes
# decoding the 72 MB PPM and writing the result, so the time gm needs for that
# alone (the same command cropping instead of resizing) is shown and
# subtracted as well. Then `bordalys-cli render` of a 24-megapixel JPEG to a
# PNG at taillemax 750, 2000 and 5000 beside `gm convert` decoding the same
# file, resizing it with Lanczos, adding a 40-pixel border and writing the
# PNG, as whole processes (medians of PNG_REPEATS runs, default 3: gm takes
# seconds at 5000), with the PNGs' sizes.
# Then the peak memory of a render of a 24-megapixel
# photo, each frame type at taillemax 750, 5000 and 9999, each in a process of
# its own, against its bound: twice the photo plus the images handed back.
#   BUILD=dir   build folder (default: build/ at the top of the tree); it is
#               configured with -DBORDALYS_BENCH=ON when bench_render is missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
repeats="${REPEATS:-7}"

command -v gm >/dev/null || { echo "GraphicsMagick's gm is needed (package graphicsmagick)" >&2; exit 1; }
bench="$(bench_program bench_render)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$bench" --export "$work"


gm_resize() { gm convert -limit threads "$1" -filter Lanczos -resize '750x500!' "$work/source.ppm" "$work/gm.ppm"; }
gm_io() { gm convert -limit threads "$1" "$work/source.ppm" -crop 750x500+0+0 "$work/io.ppm"; }

cores=$(nproc)
gm_all=$(OMP_NUM_THREADS=$cores median_ms gm_resize "$cores")
gm_all_io=$(OMP_NUM_THREADS=$cores median_ms gm_io "$cores")
gm_one=$(OMP_NUM_THREADS=1 median_ms gm_resize 1)
gm_one_io=$(OMP_NUM_THREADS=1 median_ms gm_io 1)

# Google Benchmark's CSV: name,iterations,real_time,... with the medians as *_median rows.
ours_csv="$("$bench" --benchmark_repetitions="$repeats" --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null)"
ours() { echo "$ours_csv" | awk -F, -v n="\"$1_median\"" '$1 == n { printf "%.1f", $3 }'; }
ours_all=$(ours "BM_StretchLanczos/threads:0/real_time")
ours_one=$(ours "BM_StretchLanczos/threads:1/real_time")
ours_render=$(ours "BM_RenderDessine/texts:0/real_time")
ours_render_texts=$(ours "BM_RenderDessine/texts:1/real_time")
ours_render_mask=$(ours "BM_RenderMask/real_time")
ours_mask_load=$(ours "BM_MaskLoad/real_time")

row() { # label ours gm gm_io
    awk -v l="$1" -v o="$2" -v g="$3" -v io="$4" 'BEGIN {
        net = g - io
        printf "%-28s %9.1f %9.1f %9.3f %13.1f %9.3f\n", l, o, g, o / g, net, (net > 0 ? o / net : 0) }'
}

echo "Lanczos 6000x4000 -> 750x500, median of $repeats runs, times in ms ($cores cores)"
printf "%-28s %9s %9s %9s %13s %9s\n" "" ours gm ours/gm "gm minus I/O" ours/net
row "all cores" "$ours_all" "$gm_all" "$gm_all_io"
row "one thread" "$ours_one" "$gm_one" "$gm_one_io"
echo "gm decoding and writing alone: $gm_all_io (all cores), $gm_one_io (one thread)"
echo "whole render at taillemax 750 (ours, all cores): $ours_render"
echo "  the same with three texts and the EXIF block: $ours_render_texts"
echo "  the same with a 3000x2000 mask merged: $ours_render_mask"
echo "making a 3000x2000 mask picture two-level (once per load, never per render): $ours_mask_load"
echo "ours against gm, same pixels:"
gm compare -metric PSNR "$work/ours.ppm" "$work/gm.ppm" | awk '/Total/ { print "  PSNR " $2 " dB" }'
gm compare -metric MAE "$work/ours.ppm" "$work/gm.ppm" | awk '/Total/ { print "  mean absolute difference " $3 " of 65535" }'

jpeg="$(bench_photo_24mp)"
bench_program bordalys-cli >/dev/null
cli="$build/bordalys-cli"
echo
png_repeats="${PNG_REPEATS:-3}"
echo "render of a 6000x4000 JPEG to PNG, whole processes, median of $png_repeats runs"
printf "%9s %12s %10s %9s %12s %12s\n" taillemax "ours ms" "gm ms" ours/gm "ours bytes" "gm bytes"
for taillemax in 750 2000 5000; do
    inner=$((taillemax - 80))
    ours_ms=$(repeats=$png_repeats median_ms "$cli" render "$jpeg" --set "taillemax=$taillemax" --set tailleombre=0 --out "$work/ours.png")
    gm_ms=$(repeats=$png_repeats median_ms gm convert "$jpeg" -filter Lanczos -resize "${inner}x${inner}" -bordercolor "#c0c0c0" \
        -border 40 "$work/gm.png")
    awk -v t="$taillemax" -v o="$ours_ms" -v g="$gm_ms" -v ob="$(stat -c %s "$work/ours.png")" \
        -v gb="$(stat -c %s "$work/gm.png")" 'BEGIN { printf "%9d %12.1f %10.1f %9.2f %12d %12d\n", t, o, g, o / g, ob, gb }'
done

memory="$(bench_program bench_render_memory)"
echo
echo "peak memory of one render of a 6000x4000 photo (96 MB), Lanczos, MB"
printf "%-14s %9s %8s %8s %8s %10s\n" type taillemax outputs peak bound peak/photo
types=(Simple "Image Flou" Motif Interne Masque)
for type in 0 1 2 3 4; do
    for taillemax in 750 5000 9999; do
        read -r photo outputs peak < <("$memory" "$type" "$taillemax" 2>/dev/null)
        awk -v t="${types[$type]}" -v m="$taillemax" -v p="$photo" -v o="$outputs" -v k="$peak" 'BEGIN {
            printf "%-14s %9d %8.0f %8.0f %8.0f %10.2f\n", t, m, o / 1e6, k / 1e6, (2 * p + o) / 1e6, k / p }'
    done
done
