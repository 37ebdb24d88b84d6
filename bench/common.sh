# Sourced by the bench scripts: one build folder for all of them and the
# benchmark program built on demand.
#   BUILD=dir   build folder (default: build-bench/ at the top of the tree),
#               configured with -DBORDALYS_BENCH=ON when needed.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD:-$root/build-bench}"
# The benchmarks under bench/ are not beside the decoder modules.
export BORDALYS_MODULE_DIR="$build"

# Builds a target of the tree in the bench build folder.
build_target() {
    if [[ ! -f "$build/build.ninja" ]] || ! grep -q 'BORDALYS_BENCH:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBORDALYS_BENCH=ON -DBORDALYS_TESTS=OFF >/dev/null
    fi
    cmake --build "$build" -j 4 --target "$1" >/dev/null
}

# Builds bench/NAME and prints its path.
bench_program() {
    build_target "$1"
    echo "$build/bench/$1"
}

# Median wall time of a command over $repeats runs (default 7), in milliseconds.
median_ms() {
    local times=() start end
    for ((i = 0; i < ${repeats:-7}; i++)); do
        start=$(date +%s%N)
        "$@" >/dev/null
        end=$(date +%s%N)
        times+=($(((end - start) / 1000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.2f", t[int((NR + 1) / 2)] / 1000 }'
}

# A 24-megapixel photo-like JPEG (a plasma fractal: smooth areas, detail, 6-7 MB
# at quality 90), made once per build folder; prints its path.
bench_photo_24mp() {
    local photo="$build/bench-24mp.jpg"
    if [[ ! -s "$photo" ]]; then
        gm convert -size 6000x4000 plasma:fractal -quality 90 "$photo.tmp.jpg"
        mv "$photo.tmp.jpg" "$photo"
    fi
    echo "$photo"
}
