# Sourced by the bench scripts: one build folder for all of them and the
# benchmark program built on demand.
#   BUILD=dir   build folder (default: build-bench/ at the top of the tree),
#               configured with -DBORDALYS_BENCH=ON when needed.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD:-$root/build-bench}"

# Builds bench/NAME and prints its path.
bench_program() {
    if [[ ! -f "$build/build.ninja" ]] || ! grep -q 'BORDALYS_BENCH:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBORDALYS_BENCH=ON -DBORDALYS_TESTS=OFF >/dev/null
    fi
    cmake --build "$build" -j 4 --target "$1" >/dev/null
    echo "$build/bench/$1"
}
