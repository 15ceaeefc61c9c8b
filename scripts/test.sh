#!/usr/bin/env bash
# Installs what is missing, builds everything once with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (with the fuzzers' coverage hooks, so that the fuzz targets come from the
# same build), runs every test with ctest under a virtual X display, runs the thread tests once more with
# ThreadSanitizer, then runs each fuzz target over its generated seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# A merge that left its conflict markers behind fails at once.
if git grep -nE '^(<<<<<<<|>>>>>>>) ' -- . 2>/dev/null; then
  echo "conflict markers left in the files above" >&2
  exit 1
fi
# A build folder configured with another compiler is made afresh.
if [ -f build/asan/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' build/asan/CMakeCache.txt; then
  rm -rf build/asan
fi
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DGM_SANITIZE=ON -DGM_FUZZ=ON -DGM_WERROR=ON >/dev/null
cmake --build build/asan
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build/asan --output-on-failure -j "$(nproc)" --timeout 300

# The test programs that start threads (loading thread, shared images, texture hand-off, locks) and the
# game's life under the virtual display, once more with ThreadSanitizer in build/tsan. Only they are built.
if [ -f build/tsan/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' build/tsan/CMakeCache.txt; then
  rm -rf build/tsan
fi
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DGM_TSAN=ON -DGM_WERROR=ON >/dev/null
tsan_tests=(test_vexaappframework_core test_vexaappframework_graphics test_vexaappframework_app
  test_vexaappframework_display)
cmake --build build/tsan --target "${tsan_tests[@]}" gravemont liferun settingsrun
TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp halt_on_error=1 second_deadlock_stack=1" \
  xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build/tsan --output-on-failure -j "$(nproc)" --timeout 600 \
  -R "^($(IFS='|'; echo "${tsan_tests[*]}")|game_life)\$"

# Fuzz targets, each run once over its generated seed corpus. A seed that takes more than 10 seconds fails
# the run (every target reads at least a hundred of its seeds a second): a slow input is a fault too.
build/asan/fuzz_seeds build/asan/seeds
for seeds in build/asan/seeds/*/; do
  name=$(basename "$seeds")
  # Absolute: a target may change folder while it reads its inputs.
  build/asan/fuzz_"$name" -runs=0 -timeout=10 "$PWD/$seeds"
done
