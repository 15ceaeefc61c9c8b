#!/usr/bin/env bash
# The real game played from a fresh home folder through real window input (tools/playthrough) on a
# virtual X display of its own, as far as MILESTONE, in one of seven ways:
#   3d, software  the play on that display path; the frames of every screen reached are kept in
#                 ARTEFACTS/3d or ARTEFACTS/software;
#   compare       the frames of the two plays compared screen by screen with the display tests' tolerance;
#   kills         the play with SIGKILLs while the game saves, each followed by a restart that must find a
#                 whole profile and saved game holding the progress of the last completed save; the saved
#                 game is damaged before two of the restarts (random bytes, then a level that names no level),
#                 and the start after each must keep it aside and play;
#   damaged       starts with a folder, random bytes and a level that names no level in the saved game's
#                 place, each of which must play (MILESTONE is not used);
#   damaged-data  starts on damaged copies of the data folder, each pressing Play, where the damage must be
#                 reported once with its file named and the game end by itself (MILESTONE is not used);
#   away          a saved game with match-3 alone waiting in the hall: the window's focus is taken away in
#                 play for longer than the game's meter lasts, the game must stand still under the pause
#                 screen and is then won (MILESTONE is not used);
#   whole         the whole game on the 3D path, leaving the rooms' bonus items alone, with the per-user
#                 files checked at every level and the top-players file at the end; a frame of every screen
#                 (every level's rooms, the end pages) is kept in ARTEFACTS/whole.
# The game's time runs CLOCK-FACTOR times faster than the wall clock.
# Usage: game_playthrough.sh PATH-TO-playthrough 3d|software|compare|kills|damaged|damaged-data|away|whole MILESTONE
#        ARTEFACTS CLOCK-FACTOR [TOLERATED]
# (TOLERATED: screens known to differ between the paths, comma-separated, for compare)
set -euo pipefail
playthrough=$1
mode=$2
milestone=$3
artefacts=$4
factor=$5
tolerated=${6:-}
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "no Xvfb or no xdotool: skipped"
  exit 77
fi
mkdir -p "$artefacts"
# The game inherits the environment: the sanitizers stop it at their first report.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

case "$mode" in
  3d) exec "$playthrough" --clock-factor "$factor" --until "$milestone" --run "$artefacts/3d" ;;
  software)
    exec "$playthrough" --software --clock-factor "$factor" --until "$milestone" --run "$artefacts/software" ;;
  compare) exec "$playthrough" --compare "$artefacts/3d" "$artefacts/software" "$tolerated" ;;
  kills)
    exec "$playthrough" --kills 3 --seed 7 --clock-factor "$factor" --until "$milestone" --run "$artefacts/kills" ;;
  damaged) exec "$playthrough" --damaged-saves --clock-factor "$factor" --run "$artefacts/damaged" ;;
  damaged-data) exec "$playthrough" --damaged-data --clock-factor "$factor" --run "$artefacts/damaged-data" ;;
  away) exec "$playthrough" --away --clock-factor "$factor" --run "$artefacts/away" ;;
  whole)
    exec "$playthrough" --quick --clock-factor "$factor" --until "$milestone" --timeout 3300 \
      --run "$artefacts/whole" ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac
