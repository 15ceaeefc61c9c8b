#!/usr/bin/env bash
# A minute of random input on the real game (tools/randomrun): random clicks, drags, wheel turns, keys,
# typed text and focus changes over the screens the game reaches, on a virtual X display of its own; the
# game must be alive after the minute with no sanitizer report, and end cleanly on SIGTERM.
# The game's time runs CLOCK-FACTOR times faster than the wall clock. The seed is new for every run and
# printed first; GM_RANDOM_SEED=S runs the input of seed S again.
# Usage: game_random.sh PATH-TO-randomrun RUN-FOLDER CLOCK-FACTOR
set -euo pipefail
randomrun=$1
run=$2
factor=$3
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "no Xvfb or no xdotool: skipped"
  exit 77
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
seed=${GM_RANDOM_SEED:-$(date +%s)}
echo "seed $seed (run it again: GM_RANDOM_SEED=$seed ctest -R game_random)"
"$randomrun" --minutes 1 --seed "$seed" --clock-factor "$factor" --run "$run"
