#!/usr/bin/env bash
# Sets a Debian 12 machine up for Bordalys, builds it in Release and then either
# starts the program (run [PHOTO]) or runs the whole test suite (test).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
mode=${1:-}
shift || true

case "$mode" in
  run|test) ;;
  *) echo "usage: scripts/setup.sh run [PHOTO] | test" >&2; exit 2 ;;
esac

install_missing() {
  local wanted missing=()
  mapfile -t wanted < <(grep -vE '^\s*(#|$)' "$here/debian-packages.txt")
  for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

install_missing

build="$root/build"
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBORDALYS_WERROR=${BORDALYS_WERROR:-OFF} \
  -DBORDALYS_REQUIRE_TOOLS=${BORDALYS_REQUIRE_TOOLS:-OFF} \
  -DBORDALYS_REQUIRE_SAMPLES=${BORDALYS_REQUIRE_SAMPLES:-OFF} >/dev/null
cmake --build "$build" -j "$jobs"

if [ "$mode" = run ]; then
  exec "$build/bordalys" "$@"
fi

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
