#!/usr/bin/env bash
# Shrink on load: `bordalys-cli frame` of JPEGs from 1 to 96 megapixels to a
# 750-pixel frame (the photo at 670 pixels in a 40-pixel band) beside the
# programs that frame the same way, and beside djpeg, whole and at 1/8 (what
# is left at that scale is the entropy decoding: the floor):
#   vipsthumbnail + vips embed
#   ImageMagick convert, without and with -define jpeg:size (its shrink on load)
#   gm convert with -size (GraphicsMagick's shrink on load)
# Each size: the median wall time of REPEATS interleaved rounds (default 5;
# 3 from 48 MP on) and each program's peak resident memory, then our time over
# the best framing peer's.
# First the fixed cost: a tiny JPEG's frame beside bare processes.
# Then a batch of BATCH_PHOTOS (default 120) 12-megapixel photos on JOBS
# workers (default 8): `bordalys-cli batch -j JOBS` against mogrify with
# jpeg:size (as one process, and JOBS processes under xargs -P) and
# vipsthumbnail + embed under xargs -P JOBS, in photos a second, and our CPU
# time per photo against `djpeg -scale 1/8` of the same files.
#   SIZES="1 6 24"   the sizes to run, in megapixels (default 1 3 6 12 24 48 96)
#   BUILD=dir        build folder (default: build-bench/ at the top of the tree)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/common.sh"

for tool in djpeg vipsthumbnail vips convert mogrify gm /usr/bin/time; do
    command -v "$tool" >/dev/null || {
        echo "shrink.sh: $tool is missing (packages libjpeg-turbo-progs, libvips-tools, imagemagick, graphicsmagick, time)" >&2
        exit 2
    }
done
bench_program bordalys-cli >/dev/null
cli="$build/bordalys-cli"
sizes="${SIZES:-1 3 6 12 24 48 96}"
jobs="${JOBS:-8}"
batch_photos="${BATCH_PHOTOS:-120}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A photo-like JPEG of N megapixels at 3:2 (a plasma fractal at quality 90:
# smooth areas and detail), made once per build folder.
photo_of() {
    local mp="$1" w h photo
    w=$(awk -v mp="$mp" 'BEGIN { printf "%d", sqrt(mp * 1e6 * 1.5) / 16 * 16 }')
    h=$((w * 2 / 3 / 16 * 16))
    photo="$build/bench-shrink-${mp}mp.jpg"
    if [[ ! -s "$photo" ]]; then
        gm convert -size "${w}x${h}" plasma:fractal -quality 90 "$photo.tmp.jpg"
        mv "$photo.tmp.jpg" "$photo"
    fi
    echo "$photo"
}

# The framing commands, by name; $1 is the photo.
ours() { "$cli" frame "$1" -o "$work/ours.jpg"; }
djpeg_full() { djpeg -outfile /dev/null "$1"; }
djpeg_8() { djpeg -scale 1/8 -outfile /dev/null "$1"; }
vips_embed() {
    vipsthumbnail "$1" -s 670 -o "$work/thumb.v"
    local w h
    w=$(vipsheader -f width "$work/thumb.v")
    h=$(vipsheader -f height "$work/thumb.v")
    vips embed "$work/thumb.v" "$work/vips.jpg[Q=95]" 40 40 $((w + 80)) $((h + 80)) --extend white
}
im_plain() { convert "$1" -resize 670x670 -bordercolor white -border 40 -quality 95 "$work/im.jpg"; }
im_size() {
    convert -define jpeg:size=1340x1340 "$1" -resize 670x670 -bordercolor white -border 40 -quality 95 "$work/im.jpg"
}
gm_size() { gm convert -size 1340x1340 "$1" -resize 670x670 -bordercolor white -border 40 -quality 95 "$work/gm.jpg"; }
commands=(ours djpeg_full djpeg_8 vips_embed im_plain im_size gm_size)
peers=(vips_embed im_plain im_size gm_size)

now_us() { echo $(($(date +%s%N) / 1000)); }
median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] / 1000 }'; }
peak_mb() { /usr/bin/time -f %M bash -c "$(declare -f "$1"); $(declare -p cli work); $1 \"\$0\"" "$2" 2>&1 >/dev/null | tail -1 | awk '{ printf "%.0f", $1 / 1024 }'; }

# --- Fixed cost -----------------------------------------------------------------
# A 64 x 48 JPEG framed, as whole processes, beside a bare process (/bin/true),
# our own start with nothing to do but list the formats, and gm identify.
gm convert -size 64x48 gradient:red-blue "$work/tiny.jpg"
echo "fixed cost: median ms of ${TINY_REPEATS:-31} runs"
tiny_true=$(repeats=${TINY_REPEATS:-31} median_ms /bin/true)
tiny_formats=$(repeats=${TINY_REPEATS:-31} median_ms "$cli" formats)
tiny_frame=$(repeats=${TINY_REPEATS:-31} median_ms "$cli" frame "$work/tiny.jpg" -o "$work/tiny-out.jpg")
tiny_gm=$(repeats=${TINY_REPEATS:-31} median_ms gm identify "$work/tiny.jpg")
awk -v t="$tiny_true" -v f="$tiny_formats" -v o="$tiny_frame" -v g="$tiny_gm" 'BEGIN {
    printf "  /bin/true %.2f, bordalys-cli formats %.2f, gm identify %.2f, bordalys-cli frame %.2f\n", t, f, g, o
    printf "  frame over /bin/true %.1f x, over gm identify %.2f x, over our own bare start %.2f x\n", o / t, o / g, o / f }'
echo

echo "bordalys-cli frame to 750 px (photo 670 px in a 40-pixel band), $(nproc) cores"
echo "times: median ms of interleaved rounds; memory: peak resident MB"
printf "%6s %-12s" MP size
for c in "${commands[@]}"; do printf " %11s" "$c"; done
printf " %9s %s\n" "ours/best" "(best peer)"
for mp in $sizes; do
    photo="$(photo_of "$mp")"
    geometry=$(gm identify -format '%wx%h' "$photo")
    rounds="${REPEATS:-$((mp >= 48 ? 3 : 5))}"
    declare -A times=()
    for ((r = 0; r < rounds; ++r)); do
        for c in "${commands[@]}"; do
            start=$(now_us)
            "$c" "$photo" >/dev/null 2>&1
            times[$c]+="$(($(now_us) - start)) "
        done
    done
    declare -A ms=()
    printf "%6s %-12s" "$mp" "$geometry"
    for c in "${commands[@]}"; do
        ms[$c]=$(echo "${times[$c]}" | tr ' ' '\n' | grep . | median)
        printf " %11s" "${ms[$c]}"
    done
    best=""
    for p in "${peers[@]}"; do
        if [[ -z "$best" ]] || awk -v a="${ms[$p]}" -v b="${ms[$best]}" 'BEGIN { exit !(a < b) }'; then best="$p"; fi
    done
    awk -v o="${ms[ours]}" -v b="${ms[$best]}" -v n="$best" 'BEGIN { printf " %9.2f (%s)\n", o / b, n }'
    printf "%6s %-12s" "" "peak MB"
    for c in "${commands[@]}"; do printf " %11s" "$(peak_mb "$c" "$photo")"; done
    echo
    unset times ms
done

# --- Batch ----------------------------------------------------------------------
echo
photo="$(photo_of 12)"
mkdir -p "$work/in" "$work/ours" "$work/mogrify" "$work/mogrify-p" "$work/vips"
# Distinct files (each its own bytes, as a real batch), made from one photo by
# changing a comment: the decoders meet the same pixels.
for ((i = 0; i < batch_photos; ++i)); do
    name=$(printf "%s/in/p%03d.jpg" "$work" "$i")
    { head -c 2 "$photo"; printf '\xff\xfe\x00\x0a%08d' "$i"; tail -c +3 "$photo"; } >"$name"
done
list=("$work"/in/*.jpg)
cat "${list[@]}" >/dev/null # in the page cache for everyone

# Wall time in ms and CPU seconds (user + system) of a command, with its children.
timed() {
    local start end
    start=$(now_us)
    /usr/bin/time -f "%U %S" -o "$work/cpu" "$@" >/dev/null 2>&1
    end=$(now_us)
    echo "$(((end - start) / 1000)) $(awk '{ printf "%.2f", $1 + $2 }' "$work/cpu")"
}
batch_ours() { rm -f "$work"/ours/*; "$cli" batch -j "$jobs" --dest "$work/ours" "${list[@]}"; }
batch_mogrify() {
    mogrify -path "$work/mogrify" -define jpeg:size=1340x1340 -resize 670x670 -bordercolor white -border 40 \
        -quality 95 "${list[@]}"
}
batch_mogrify_p() {
    printf '%s\n' "${list[@]}" | xargs -P "$jobs" -n 4 mogrify -path "$work/mogrify-p" -define jpeg:size=1340x1340 \
        -resize 670x670 -bordercolor white -border 40 -quality 95
}
vips_one() {
    vipsthumbnail "$1" -s 670 -o "$2/%s.v"
    local v="$2/$(basename "$1" .jpg).v"
    vips embed "$v" "${v%.v}.jpg[Q=95]" 40 40 $(($(vipsheader -f width "$v") + 80)) \
        $(($(vipsheader -f height "$v") + 80)) --extend white
    rm -f "$v"
}
export -f vips_one
batch_vips() { printf '%s\n' "${list[@]}" | VIPS_CONCURRENCY=1 xargs -P "$jobs" -I{} bash -c 'vips_one "$1" "$2"' _ {} "$work/vips"; }
batch_djpeg() { for f in "${list[@]}"; do djpeg -scale 1/8 -outfile /dev/null "$f"; done; }

echo "batch of $batch_photos photos of $(gm identify -format '%wx%h' "$photo"), $jobs at a time"
printf "%-36s %9s %9s %11s %14s\n" "" "wall ms" "photos/s" "CPU s" "CPU ms/photo"
declare -A rate=() cpu=()
for b in batch_ours batch_mogrify batch_mogrify_p batch_vips batch_djpeg; do
    read -r wall seconds < <(timed bash -c "$(declare -f "$b" vips_one); $(declare -p cli work jobs list); $b")
    rate[$b]=$(awk -v n="$batch_photos" -v w="$wall" 'BEGIN { printf "%.1f", n * 1000 / w }')
    cpu[$b]=$(awk -v n="$batch_photos" -v s="$seconds" 'BEGIN { printf "%.1f", s * 1000 / n }')
    case "$b" in
    batch_ours) label="bordalys-cli batch -j $jobs" ;;
    batch_mogrify) label="mogrify, jpeg:size (one process)" ;;
    batch_mogrify_p) label="mogrify, jpeg:size, xargs -P $jobs" ;;
    batch_vips) label="vipsthumbnail + embed, xargs -P $jobs" ;;
    batch_djpeg) label="djpeg -scale 1/8, one after another" ;;
    esac
    printf "%-36s %9s %9s %11s %14s\n" "$label" "$wall" "${rate[$b]}" "$seconds" "${cpu[$b]}"
done
awk -v o="${rate[batch_ours]}" -v m="${rate[batch_mogrify]}" -v p="${rate[batch_mogrify_p]}" \
    -v v="${rate[batch_vips]}" -v c="${cpu[batch_ours]}" -v d="${cpu[batch_djpeg]}" 'BEGIN {
    printf "ours over mogrify: %.2f x (one process), %.2f x (xargs -P); over vips: %.2f x\n", o / m, o / p, o / v
    printf "our CPU per photo over djpeg -scale 1/8: %.2f\n", c / d }'
