#!/usr/bin/env bash
# Opening a photo: the picture loader (file read and decode into the ARGB32
# bitmap) beside the decoding library's own tool on the same file, in
# alternating rounds:
#   a 24-megapixel JPEG beside djpeg writing PPM to /dev/null (target <= 1.2);
#   a 12-megapixel HEIC beside heif-convert writing its planes as Y4M to
#   memory, libheif's cheapest output (target <= 1.1);
#   a 24-megapixel DNG (an uncompressed RGGB mosaic) beside dcraw_emu
#   developing it with the camera's white balance into 8-bit PPM on its
#   standard output, to /dev/null: both are LibRaw's development (target <= 1.1).
# Then `bordalys-cli frame` of the 24-megapixel JPEG as a whole process
# (start, decode, render at the default taillemax, weight search, save)
# beside djpeg (target <= 1.2). Prints the medians, the spread (first and
# third quartiles, lowest and highest) and the ratios.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
source "$here/common.sh"
rounds=${ROUNDS:-5}
per_round=3

for tool in gm djpeg heif-enc heif-convert dcraw_emu python3; do
  command -v "$tool" >/dev/null || { echo "decode.sh: $tool is missing" >&2; exit 2; }
done

decoder="$(bench_program bench_decode)"
jpeg="$(bench_photo_24mp)"

# The same plasma at 4000 x 3000, coded by heif-enc (HEVC): made once per build folder.
heic="$build/bench-12mp.heic"
if [[ ! -s "$heic" ]]; then
  gm convert -size 4000x3000 plasma:fractal -quality 95 "$build/bench-12mp.jpg"
  heif-enc -q 85 "$build/bench-12mp.jpg" -o "$heic.tmp.heic" >/dev/null
  mv "$heic.tmp.heic" "$heic"
fi
# The 24-megapixel plasma at 16 bits as a camera's mosaic: made once per build folder.
dng="$build/bench-24mp.dng"
if [[ ! -s "$dng" ]]; then
  gm convert -size 6000x4000 plasma:fractal -depth 16 "$build/bench-24mp-16.ppm"
  python3 "$here/make_dng.py" "$build/bench-24mp-16.ppm" "$dng.tmp"
  rm -f "$build/bench-24mp-16.ppm"
  mv "$dng.tmp" "$dng"
fi
scratch=$(mktemp -d "${TMPDIR:-/dev/shm}/bordalys-decode.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# The spread of microsecond values, in ms: "q1 .. q3, range lowest .. highest".
spread() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END {
  printf "quartiles %.1f .. %.1f, range %.1f .. %.1f", v[int((NR + 3) / 4)] / 1000, v[int((3 * NR + 3) / 4)] / 1000,
    v[1] / 1000, v[NR] / 1000 }'; }

# compare LABEL VARIABLE FILE CASE TARGET PEER-LABEL PEER-COMMAND...
compare() {
  local label="$1" variable="$2" file="$3" case="$4" target="$5" peer="$6"
  shift 6
  local ours=() theirs=() start end
  for ((round = 0; round < rounds; ++round)); do
    for ((i = 0; i < per_round; ++i)); do
      start=$(date +%s%N)
      "$@" >/dev/null
      end=$(date +%s%N)
      theirs+=("$(((end - start) / 1000))")
    done
    # One line per repetition: name,iterations,real_time (ms),...
    while IFS= read -r t; do ours+=("$t"); done < <(
      env "$variable=$file" "$decoder" --benchmark_filter="BM_LoadPicture/$case" \
        --benchmark_repetitions=$per_round --benchmark_format=csv 2>/dev/null |
        awk -F, -v name="\"BM_LoadPicture/$case/real_time\"" '$1 == name { print $3 * 1000 }')
  done
  awk -v o="$(median "${ours[@]}")" -v t="$(median "${theirs[@]}")" -v label="$label" -v peer="$peer" \
    -v target="$target" -v os="$(spread "${ours[@]}")" -v ts="$(spread "${theirs[@]}")" 'BEGIN {
    printf "loadPicture (%s): %.1f ms (%s)\n", label, o / 1000, os
    printf "%s (same file): %.1f ms (%s)\n", peer, t / 1000, ts
    printf "ratio: %.2f (target <= %s)\n", o / t, target
  }'
}

compare "24 MP JPEG" BORDALYS_BENCH_JPEG "$jpeg" jpeg 1.20 djpeg djpeg -outfile /dev/null "$jpeg"
compare "12 MP HEIC" BORDALYS_BENCH_HEIC "$heic" heic 1.10 heif-convert \
  heif-convert --quiet "$heic" "$scratch/out.y4m"
compare "24 MP DNG" BORDALYS_BENCH_RAW "$dng" raw 1.10 "dcraw_emu -w" dcraw_emu -w -Z - "$dng"

# The whole tool, in alternating rounds with djpeg.
bench_program bordalys-cli >/dev/null
tool=() theirs=()
for ((round = 0; round < rounds * per_round; ++round)); do
  start=$(date +%s%N)
  djpeg -outfile /dev/null "$jpeg" >/dev/null
  end=$(date +%s%N)
  theirs+=("$(((end - start) / 1000))")
  start=$(date +%s%N)
  "$build/bordalys-cli" frame "$jpeg" -o "$scratch/framed.jpg" >/dev/null
  end=$(date +%s%N)
  tool+=("$(((end - start) / 1000))")
done
awk -v f="$(median "${tool[@]}")" -v t="$(median "${theirs[@]}")" -v fs="$(spread "${tool[@]}")" \
  -v ts="$(spread "${theirs[@]}")" 'BEGIN {
  printf "bordalys-cli frame (24 MP JPEG): %.1f ms (%s)\n", f / 1000, fs
  printf "djpeg (same file): %.1f ms (%s)\n", t / 1000, ts
  printf "ratio: %.2f (target <= 1.20)\n", f / t
}'
