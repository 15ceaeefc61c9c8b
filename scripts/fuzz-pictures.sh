#!/usr/bin/env bash
# fuzz-pictures.sh SECONDS: builds the picture readers' fuzz targets (TGA, GIF, PNG, JPEG, JPEG 2000) with
# clang and runs all five at once for SECONDS each, in the layout of scripts/fuzz.sh (corpus kept in
# build/fuzz/corpus/TARGET, started from the seeds; crashes in build/fuzz/crashes/TARGET/, logs in
# build/fuzz/TARGET.log).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 1 ]; then
  echo "usage: scripts/fuzz-pictures.sh SECONDS" >&2
  exit 2
fi
seconds=$1
targets="picturetga picturegif picturepng picturejpeg picturejpeg2000"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGM_FUZZ=ON \
  -DGM_TESTS=OFF >/dev/null
cmake --build build/fuzz --target fuzz_seeds $(for t in $targets; do echo "fuzz_$t"; done)
build/fuzz/fuzz_seeds build/fuzz/seeds
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for target in $targets; do
  mkdir -p "build/fuzz/corpus/$target" "build/fuzz/crashes/$target"
  "build/fuzz/fuzz_$target" "build/fuzz/corpus/$target" "build/fuzz/seeds/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
    -artifact_prefix="build/fuzz/crashes/$target/" -print_final_stats=1 >"build/fuzz/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
for target in $targets; do
  echo "== $target"
  grep -E "^(Done|SUMMARY)|stat::(number_of_executed_units|peak_rss_mb)" "build/fuzz/$target.log" || true
done
exit $status
