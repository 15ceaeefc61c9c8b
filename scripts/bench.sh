#!/usr/bin/env bash
# Builds the benchmarks optimised (build/bench) and runs each, five times over by default, reporting medians;
# extra arguments go to every benchmark program.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DGM_BENCH=ON -DGM_TESTS=OFF >/dev/null
cmake --build build/bench
for program in build/bench/bench_*; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  case "$(basename "$program")" in bench_d3dscene | bench_shell) windowed=1 ;; *) windowed=0 ;; esac
  if [ "$windowed" = 1 ] && [ -z "${DISPLAY:-}" ]; then
    xvfb-run -a "$program" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
    continue
  fi
  "$program" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
done
