#!/usr/bin/env bash
# Builds the picture readers' fuzz targets with clang, makes their seed corpus, and runs each target:
# over its seeds only (the default, as CI does), or for the given number of seconds each, in parallel.
# Usage: scripts/fuzz-pictures.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-0}"
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGM_FUZZ=ON \
  -DGM_TESTS=OFF >/dev/null
cmake --build "$build" --target picture-seeds fuzz_picturetgafuzz fuzz_picturegiffuzz fuzz_picturepngfuzz \
  fuzz_picturejpegfuzz fuzz_picturejpeg2000fuzz
seeds="$build/picture-seed-files"
rm -rf "$seeds"
"$build/picture-seeds" "$seeds"
mkdir -p "$seeds/j2k"
opj_compress -i "$seeds/ppm/a.ppm" -o "$seeds/j2k/a.j2k" -n 2 >/dev/null
opj_compress -i "$seeds/ppm/a.ppm" -o "$seeds/j2k/a.jp2" -n 2 >/dev/null
opj_compress -i "$seeds/ppm/a.ppm" -o "$seeds/j2k/lossy.j2k" -r 20 -n 2 >/dev/null

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
pids=()
for pair in tga:tga gif:gif png:png jpeg:jpg jpeg2000:j2k; do
  target="${pair%%:*}"
  corpus="$build/corpus-$target"
  mkdir -p "$corpus"
  cp "$seeds/${pair##*:}"/* "$corpus"/
  if [ "$seconds" -gt 0 ]; then
    "$build/fuzz_picture${target}fuzz" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/artifact-$target-" >"$build/fuzz-$target.log" 2>&1 &
    pids+=($!)
  else
    "$build/fuzz_picture${target}fuzz" -runs=0 "$corpus" >/dev/null 2>&1 || {
      echo "fuzz target $target failed on its seeds"; exit 1; }
  fi
done
status=0
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
for target in tga gif png jpeg jpeg2000; do
  [ -f "$build/fuzz-$target.log" ] && tail -n 3 "$build/fuzz-$target.log"
done
exit $status
