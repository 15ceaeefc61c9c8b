#!/usr/bin/env bash
# The screen check of the real game (tools/screentour): the scripted player visits every screen the
# play-through reaches, menus and dialogs included, and every mini-game with its won and lost pages (and
# Simon's try-again notices), on one display path, then the hallway and the hall of every level, and every
# screen is measured from the game's own draw calls and frames: text contrast, everything inside the
# screen, texts on their plates and clear of the screen's edge, no text under a button or another text,
# tutorial pointers on their targets. The draw logs and both frames of every screen are
# kept in ARTEFACTS/3d or ARTEFACTS/software (screens/NAME.png with the texts, NAME.art.png without).
# The few problems that no picture can mend (the game's own geometry makes them) are listed in
# screens_known.txt beside this script; they are printed but do not fail the test.
# The game's time runs CLOCK-FACTOR times faster than the wall clock.
# Usage: game_screens.sh PATH-TO-screentour 3d|software ARTEFACTS CLOCK-FACTOR
set -euo pipefail
screentour=$1
mode=$2
artefacts=$3
factor=$4
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "no Xvfb or no xdotool: skipped"
  exit 77
fi
mkdir -p "$artefacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
case "$mode" in
  3d) exec "$screentour" --clock-factor "$factor" --known "$(dirname "$0")/screens_known.txt" --run "$artefacts/3d" ;;
  software)
    exec "$screentour" --software --clock-factor "$factor" --known "$(dirname "$0")/screens_known.txt" \
      --run "$artefacts/software" ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac
