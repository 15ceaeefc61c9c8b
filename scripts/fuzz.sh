#!/usr/bin/env bash
# fuzz.sh TARGET SECONDS: builds the fuzz targets with clang (build/fuzz), writes the seed corpora and runs
# fuzz_TARGET for SECONDS on its corpus (build/fuzz/corpus/TARGET, kept between runs, started from the
# seeds). Crashes are written to build/fuzz/crashes/TARGET/.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ]; then
  echo "usage: scripts/fuzz.sh TARGET SECONDS" >&2
  exit 2
fi
target=$1
seconds=$2
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGM_FUZZ=ON \
  -DGM_TESTS=OFF >/dev/null
cmake --build build/fuzz --target "fuzz_$target" fuzz_seeds
build/fuzz/fuzz_seeds build/fuzz/seeds
mkdir -p "build/fuzz/corpus/$target" "build/fuzz/crashes/$target"
# libFuzzer keeps inputs near the size of the largest seed; documents need room to grow well past that.
limits=()
case $target in
  xmlparser | properties | propertiesfile | settings) limits=(-max_len=16384) ;;
esac
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Absolute paths: a target may change folder before libFuzzer reads the corpus.
"build/fuzz/fuzz_$target" "$PWD/build/fuzz/corpus/$target" "$PWD/build/fuzz/seeds/$target" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 "${limits[@]}" \
  -artifact_prefix="$PWD/build/fuzz/crashes/$target/" -print_final_stats=1
