#!/usr/bin/env bash
# Builds the benchmarks optimised (build/bench) and runs each, five times over by default, reporting medians;
# extra arguments go to every benchmark program. Ends with one table of the comparisons with pixman and of
# the frame: each case, our rate, pixman's, memcpy's, the ratio and its goal, the cases that miss their goal
# (or whose two sides drew different pixels) marked.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DGM_BENCH=ON -DGM_TESTS=OFF >/dev/null
cmake --build build/bench

summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
export GM_BENCH_SUMMARY="$summary"
# These open a window: without a display they run on a virtual one.
windowed=" bench_d3dscene bench_frame bench_match3 bench_menus bench_particles bench_room bench_shell "
failed=()
for program in build/bench/bench_*; do
  [ -x "$program" ] || continue
  name=$(basename "$program")
  echo "== $name"
  run=("$program")
  if [[ "$windowed" == *" $name "* ]] && [ -z "${DISPLAY:-}" ]; then
    run=(xvfb-run -a -s "-screen 0 1280x1024x24" "$program")
  fi
  # A program that fails is named at the end; the others still run and the table still comes.
  "${run[@]}" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@" || failed+=("$name")
done

echo
echo "== summary (rates in megapixels per second, frames in milliseconds; ratio = ours / pixman)"
awk -F'\t' '
  BEGIN { line = sprintf("%-32s %12s %12s %12s %7s %12s  %s", "case", "ours", "pixman", "memcpy", "ratio", "goal", "");
          print line; gsub(/./, "-", line); print line }
  { printf "%-32s %12s %12s %12s %7s %12s  %s\n", $1, $2, $3, $4, $5, $6, ($7 == "" ? "" : "<- " $7) }
' "$summary"
if [ ${#failed[@]} -gt 0 ]; then
  echo "== failed: ${failed[*]}"
  exit 1
fi
