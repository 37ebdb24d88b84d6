#!/usr/bin/env bash
# Makes the README's screenshots again, into docs/screenshots/: builds the
# driver of the windows and runs it under Xvfb with a home folder of its own
# (nothing of the user's settings shows, nothing is written to them).
#
# scripts/screenshots/make_screenshots.sh [BUILD_DIR]
# Needs the Debian packages xvfb and xauth (xvfb-run).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build-screenshots}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBORDALYS_TESTS=OFF \
  -DBORDALYS_SCREENSHOTS=ON >/dev/null
cmake --build "$build" --target take_screenshots
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$home QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 \
  xvfb-run -a -s "-screen 0 1400x900x24" "$build/scripts/screenshots/take_screenshots" "$root/docs/screenshots"
