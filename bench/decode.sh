#!/usr/bin/env bash
# Opening a 24-megapixel JPEG: the picture loader (file read and decode into
# the ARGB32 bitmap) beside djpeg, libjpeg-turbo's own tool writing PPM to
# /dev/null, on the same file, in alternating rounds. Prints both medians and
# their ratio; the loader should stay within 1.2 x djpeg.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
source "$here/common.sh"
rounds=${ROUNDS:-5}
per_round=3

for tool in gm djpeg; do
  command -v "$tool" >/dev/null || { echo "decode.sh: $tool is missing" >&2; exit 2; }
done

decoder="$(bench_program bench_decode)"

photo="$(bench_photo_24mp)"

ours=()
theirs=()
for ((round = 0; round < rounds; ++round)); do
  for ((i = 0; i < per_round; ++i)); do
    start=$(date +%s%N)
    djpeg -outfile /dev/null "$photo"
    end=$(date +%s%N)
    theirs+=("$(((end - start) / 1000))")
  done
  # One line per repetition: name,iterations,real_time (ms),...
  while IFS= read -r t; do ours+=("$t"); done < <(
    BORDALYS_BENCH_JPEG="$photo" "$decoder" --benchmark_repetitions=$per_round \
      --benchmark_format=csv 2>/dev/null | awk -F, '$1 == "\"BM_LoadJpeg/real_time\"" { print $3 * 1000 }')
done

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
m_ours=$(median "${ours[@]}")
m_theirs=$(median "${theirs[@]}")
awk -v o="$m_ours" -v t="$m_theirs" 'BEGIN {
  printf "loadPicture (24 MP JPEG): %.1f ms\n", o / 1000
  printf "djpeg (same file):        %.1f ms\n", t / 1000
  printf "ratio: %.2f (target <= 1.20)\n", o / t
}'
