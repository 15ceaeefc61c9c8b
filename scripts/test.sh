#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test with ctest under a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGM_SANITIZE=ON -DGM_WERROR=ON >/dev/null
cmake --build build/asan
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build/asan --output-on-failure -j "$(nproc)" --timeout 300

# Fuzz targets, built with clang in build/fuzz, each run once over its generated seed corpus.
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGM_FUZZ=ON -DGM_WERROR=ON \
  -DGM_TESTS=OFF >/dev/null
cmake --build build/fuzz
build/fuzz/fuzz_seeds build/fuzz/seeds
for seeds in build/fuzz/seeds/*/; do
  name=$(basename "$seeds")
  build/fuzz/fuzz_"$name" -runs=0 "$seeds"
done
