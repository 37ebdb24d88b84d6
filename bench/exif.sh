#!/usr/bin/env bash
# Listing the EXIF data of a 24-megapixel camera JPEG with maker notes:
# `bordalys-cli exif` beside `exiv2 -pa` and `exiftool -a` on the same file,
# each timed as a whole process (median of REPEATS runs, default 15), as
# ratios; then the in-memory timing of reading the file and building its list.
#   CAMERA=file.jpg   the camera file whose EXIF segment (and maker notes) the
#                     24-megapixel photo gets; by default a Nikon D100 photo
#                     of the shared samples, else a block with Canon maker
#                     notes built like the tests' own
#   BUILD=dir         build folder (default: build-bench/)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/common.sh"
repeats="${REPEATS:-15}"

for tool in exiv2 exiftool gm; do
    command -v "$tool" >/dev/null || { echo "exif.sh: $tool is missing" >&2; exit 2; }
done
bench="$(bench_program bench_exif)"
camera="${CAMERA:-$root/../shared/testdata/exif/nikon_jhead_35mmequiv-tag.jpg}"
if [[ -z "${CAMERA:-}" && ! -f "$camera" ]]; then
    camera="$build/bench-camera.jpg"
    "$bench" --make-camera "$camera"
fi
[[ -f "$camera" ]] || { echo "exif.sh: no camera file $camera" >&2; exit 2; }

cmake --build "$build" -j 4 --target bordalys-cli >/dev/null
cli="$build/bordalys-cli"
photo="$build/bench-24mp-camera.jpg"
"$bench" --make "$(bench_photo_24mp)" "$camera" "$photo"

lines=$("$cli" exif "$photo" | wc -l)
"$cli" exif "$photo" | grep -q "Données Spécifiques" || { echo "exif.sh: no maker-note section" >&2; exit 1; }
echo "file: $(basename "$camera")'s EXIF on 6000x4000 pixels, $(stat -c %s "$photo") bytes; our list: $lines lines"
echo "exiv2 -pa: $(exiv2 -pa "$photo" 2>/dev/null | wc -l) lines, exiftool -a: $(exiftool -a "$photo" | wc -l) lines"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}'; }
ours=$(median_ms "$cli" exif "$photo")
exiv2_ms=$(median_ms exiv2 -pa "$photo")
exiftool_ms=$(median_ms exiftool -a "$photo")
echo "process ms   bordalys-cli exif ${ours}  exiv2 -pa ${exiv2_ms}  exiftool -a ${exiftool_ms}"
echo "ratios       exiv2/ours $(ratio "$exiv2_ms" "$ours")  exiftool/ours $(ratio "$exiftool_ms" "$ours")"
echo
BORDALYS_BENCH_EXIF="$photo" "$bench" --benchmark_min_time=0.3 2>/dev/null | grep -E '^(BM_|Benchmark)'
