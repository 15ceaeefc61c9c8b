#!/usr/bin/env bash
# Builds the benchmarks optimised (build/bench) and runs each; extra arguments go to every benchmark program.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DGM_BENCH=ON -DGM_TESTS=OFF >/dev/null
cmake --build build/bench
for program in build/bench/bench_*; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  "$program" "$@"
done
