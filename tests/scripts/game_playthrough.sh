#!/usr/bin/env bash
# Plays the real game from a fresh home folder through real window input (tools/playthrough), once on the
# 3D path and once on the software path, each on a virtual X display of its own, as far as MILESTONE; the
# frames of every screen reached are kept in ARTEFACTS/3d and ARTEFACTS/software and compared screen by
# screen with the display tests' tolerance. Then the same play once more with SIGKILLs at random points,
# each followed by a restart that must find the previous consistent profile and saved game.
# Usage: game_playthrough.sh PATH-TO-playthrough MILESTONE ARTEFACTS
set -euo pipefail
playthrough=$1
milestone=$2
artefacts=$3
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "no Xvfb or no xdotool: skipped"
  exit 77
fi
mkdir -p "$artefacts"
# The game inherits the environment: the sanitizers stop it at their first report.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

"$playthrough" --until "$milestone" --run "$artefacts/3d"
"$playthrough" --software --until "$milestone" --run "$artefacts/software"
"$playthrough" --compare "$artefacts/3d" "$artefacts/software"
"$playthrough" --kills 3 --seed 7 --until "$milestone" --run "$artefacts/kills"
