#!/usr/bin/env bash
# The batch run: PHOTOS photos of 12 megapixels (default 120, made here from
# a plasma picture with noise, about 4 MB each) framed with a model by
# `bordalys-cli batch -j N`, side by side with the same work done by
# `gm convert` under `xargs -P N` and by ImageMagick's `mogrify` under
# `xargs -P N` (10 photos a process): decode, shrink to 750 pixels, a 40-pixel
# frame with its three thin lines, JPEG quality 95 in 4:2:0. N = 1 runs every
# tool pinned to one core; N = all cores runs them free, each peer process
# with one thread (N processes for N cores). Photos per second, the ratios
# ours / peer, and our peak memory per worker against one decoded photo.
#   BUILD=dir   build folder (default: build-bench/ at the top of the tree)
#   PHOTOS=n    how many photos (default 120)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
photos="${PHOTOS:-120}"
cores=$(nproc)

for tool in gm mogrify taskset; do
    command -v "$tool" >/dev/null || { echo "$tool is needed (packages graphicsmagick, imagemagick, util-linux)" >&2; exit 1; }
done
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is needed (package time)" >&2; exit 1; }
build_target bordalys-cli
cli="$build/bordalys-cli"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in"
gm convert -size 1000x750 plasma:fractal -resize '4000x3000!' "$work/base.ppm"
seq 1 "$photos" | xargs -P "$cores" -I{} sh -c \
    'gm convert "$1/base.ppm" -modulate 100,100,$((50 + $2 % 100)) -operator All Noise-Gaussian 15% -quality 90 "$1/in/p$2.jpg"' \
    _ "$work" {}
printf '[cadre]\r\ntaillemax=750\r\ntaillecadre=40\r\npoids=0\r\n' >"$work/model.bdm"

# The peers' frame: shrunk to 670 pixels, then black 1, white 18, red 1,
# white 19 and black 1 around it (40 a side, lines 1 to 3), 750 pixels in all.
frame=(-resize 670x670 -bordercolor black -border 1 -bordercolor white -border 18 -bordercolor red -border 1
       -bordercolor white -border 19 -bordercolor black -border 1 -sampling-factor 2x2 -quality 95)

# Seconds taken by a command, its outputs emptied first.
seconds() {
    rm -rf "$work/out" && mkdir -p "$work/out"
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN {printf "%.3f", ns / 1e9}'
}

ours() { "$@" "$cli" batch --dest "$work/out" --model "$work/model.bdm" -j "$jobs" "$work"/in/*.jpg; }
with_gm() {
    ls "$work"/in/*.jpg | OMP_NUM_THREADS=1 "$@" xargs -P "$jobs" -I{} bash -c \
        'gm convert "$1" "${@:3}" "$2/out/$(basename "$1" .jpg)_gm.jpg"' _ {} "$work" "${frame[@]}"
}
with_mogrify() {
    ls "$work"/in/*.jpg | MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1 "$@" xargs -P "$jobs" -n 10 \
        mogrify -path "$work/out" "${frame[@]}"
}
rate() { awk -v n="$photos" -v s="$1" 'BEGIN {printf "%.1f", n / s}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", b / a}'; }

echo "$photos photos of 4000x3000, framed to 750 pixels; $cores cores"
for n in 1 "$cores"; do
    jobs=$n
    pin=()
    [[ $n == 1 ]] && pin=(taskset -c 0)
    t_ours=$(seconds ours "${pin[@]}")
    t_gm=$(seconds with_gm "${pin[@]}")
    t_im=$(seconds with_mogrify "${pin[@]}")
    echo "N = $n: photos/s  ours $(rate "$t_ours")  gm $(rate "$t_gm")  mogrify $(rate "$t_im")" \
         "  ours/gm $(ratio "$t_ours" "$t_gm")  ours/mogrify $(ratio "$t_ours" "$t_im")"
done

decoded=$((4000 * 3000 * 4 / 1048576))
for n in 1 "$cores"; do
    rm -rf "$work/out" && mkdir -p "$work/out"
    peak=$(/usr/bin/time -f %M "$cli" batch --dest "$work/out" --model "$work/model.bdm" -j "$n" "$work"/in/*.jpg 2>&1 >/dev/null | tail -1)
    echo "peak memory, -j $n: $((peak / 1024)) MB in all, $((peak / 1024 / n)) MB a worker" \
         "($(awk -v p="$peak" -v n="$n" -v d="$decoded" 'BEGIN {printf "%.2f", p / 1024 / n / d}') x one decoded photo of $decoded MB)"
done
