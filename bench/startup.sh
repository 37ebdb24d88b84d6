#!/usr/bin/env bash
# Start-up: the time from launch to the first line `bordalys-cli formats`
# prints, and to the main window of `bordalys` shown on a virtual display
# (Xvfb, polled with xdotool), each the median of REPEATS runs (default 15)
# with the spread (first and third quartiles); then how many shared
# libraries each program maps. Run it on two builds (BUILD=dir) to compare.
#   BUILD=dir   build folder (default: build-bench/ at the top of the tree)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/common.sh"
repeats="${REPEATS:-15}"

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "startup.sh: $tool is missing (packages xvfb, xdotool)" >&2; exit 2; }
done
bench_program bordalys-cli >/dev/null
cmake --build "$build" -j 4 --target bordalys >/dev/null
cli="$build/bordalys-cli"
program="$build/bordalys"

work="$(mktemp -d)"
xvfb=""
cleanup() {
    [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

now_us() { echo $(($(date +%s%N) / 1000)); }
quartiles() { # label, then values in microseconds
    local label="$1"
    shift
    printf '%s\n' "$@" | sort -n | awk -v l="$label" '{ v[NR] = $1 } END {
        printf "%-34s median %6.1f ms   quartiles %6.1f .. %6.1f ms\n", l, v[int((NR + 1) / 2)] / 1000,
            v[int((NR + 3) / 4)] / 1000, v[int((3 * NR + 3) / 4)] / 1000 }'
}

# Each run gets a home and a runtime folder of its own: no settings file, no
# running instance to hand over to.
fresh_env() {
    rm -rf "$work/home" "$work/run"
    mkdir -p "$work/home" "$work/run"
    chmod 700 "$work/run"
}

times=()
for ((i = 0; i < repeats; ++i)); do
    fresh_env
    start=$(now_us)
    { IFS= read -r _; } < <(HOME="$work/home" XDG_RUNTIME_DIR="$work/run" "$cli" formats)
    times+=($(($(now_us) - start)))
    wait
done
quartiles "bordalys-cli formats, first line" "${times[@]}"

display=":$((100 + RANDOM % 800))"
Xvfb "$display" -screen 0 1400x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for ((i = 0; i < 100; ++i)); do
    DISPLAY="$display" xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.05
done
times=()
for ((i = 0; i < repeats; ++i)); do
    fresh_env
    start=$(now_us)
    DISPLAY="$display" QT_QPA_PLATFORM=xcb HOME="$work/home" XDG_RUNTIME_DIR="$work/run" "$program" \
        >/dev/null 2>&1 &
    pid=$!
    until DISPLAY="$display" xdotool search --onlyvisible --name '^Bordalys$' >/dev/null 2>&1; do :; done
    times+=($(($(now_us) - start)))
    kill "$pid"
    wait "$pid" 2>/dev/null || true
done
quartiles "bordalys, main window shown" "${times[@]}"

# The shared objects the dynamic loader opened, from its own account.
opened() { sed -n 's/.*file=\([^ ]*\) \[0\];  \(needed\|dynamically loaded\).*/\1/p' "$@" | sort -u | wc -l; }
fresh_env
LD_DEBUG=files LD_DEBUG_OUTPUT="$work/cli" HOME="$work/home" XDG_RUNTIME_DIR="$work/run" "$cli" formats >/dev/null
LD_DEBUG=files LD_DEBUG_OUTPUT="$work/gui" DISPLAY="$display" QT_QPA_PLATFORM=xcb HOME="$work/home" \
    XDG_RUNTIME_DIR="$work/run" "$program" >/dev/null 2>&1 &
pid=$!
until DISPLAY="$display" xdotool search --onlyvisible --name '^Bordalys$' >/dev/null 2>&1; do :; done
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "shared objects opened: bordalys-cli formats $(opened "$work"/cli.*), bordalys up to its window $(opened "$work"/gui.*)"
