#!/usr/bin/env bash
# Converting a 24-megapixel Adobe RGB photo into sRGB ("Convertir en sRGB"),
# ours on all cores and on one beside Qt's QImage::convertedToColorSpace,
# and the preview's conversion for a Display P3 screen (bench_colour).
#   BUILD=dir   build folder (default: build-bench/)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/common.sh"
"$(bench_program bench_colour)" "$@"
