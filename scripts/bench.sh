#!/usr/bin/env bash
# Builds the benchmarks with the flags of the build a player runs (scripts/play.sh: RelWithDebInfo with the
# default compiler, in build/bench) and runs each, five times over by default, reporting medians; extra
# arguments go to every benchmark program. Every comparison is measured side by side within one program's
# run: ours beside its reference on the same files (pixman, memcpy, libpng, pugixml, the bare SDL2 program
# that uploads and presents a frame). Ends with one table of every comparison: each case, ours, the
# reference, a third figure where the case has one, the ratio and its goal, the cases that miss their goal
# (or whose two sides drew different pixels) marked; with the machine's load and core count at the start and
# the end of the run.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGM_BENCH=ON -DGM_TESTS=OFF >/dev/null
cmake --build build/bench

summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
export GM_BENCH_SUMMARY="$summary"
load_before=$(uptime)
# These open a window: without a display they run on a virtual one.
windowed=" bench_d3dscene bench_frame bench_match3 bench_menus bench_model bench_particles bench_room bench_shell "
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
load_after=$(uptime)

echo
echo "== summary: every comparison of this run (frames in milliseconds per frame drawn and presented,"
echo "   blits in megapixels per second; ratio = ours / reference, except where the case says otherwise)"
echo "   $(nproc) cores; load at the start:${load_before##*load average:}; at the end:${load_after##*load average:}"
awk -F'\t' '
  BEGIN { line = sprintf("%-44s %16s %20s %16s %7s %10s  %s", "case", "ours", "reference", "", "ratio", "goal", "");
          print line; gsub(/./, "-", line); print line }
  { printf "%-44s %16s %20s %16s %7s %10s  %s\n", $1, $2, $3, $4, $5, $6, ($7 == "" ? "" : "<- " $7) }
' "$summary"
if [ ${#failed[@]} -gt 0 ]; then
  echo "== failed: ${failed[*]}"
  exit 1
fi
