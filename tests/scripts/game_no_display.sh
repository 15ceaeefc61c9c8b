#!/usr/bin/env bash
# Starts the game with no display named in the environment (DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER
# unset): it must not run unseen, but end by itself with a non-zero status after one line on stderr that
# says it found no display and needs a desktop session.
# Usage: game_no_display.sh PATH-TO-gravemont
set -euo pipefail
game=$1

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u GRAVEMONT_HEADLESS timeout 60 "$game" \
  >"$home/out" 2>"$home/err" || status=$?
cat "$home/err"
if [ "$status" -eq 124 ]; then
  echo "FAILED: the game ran on without a display until it was stopped"
  exit 1
fi
if [ "$status" -eq 0 ]; then
  echo "FAILED: status 0 without a display"
  exit 1
fi
lines=$(wc -l <"$home/err")
if [ "$lines" -ne 1 ]; then
  echo "FAILED: $lines lines on stderr, one expected"
  exit 1
fi
grep -q "no display found" "$home/err" || { echo "FAILED: the line does not say that no display was found"; exit 1; }
grep -q "desktop session" "$home/err" || { echo "FAILED: the line does not say that a desktop session is needed"; exit 1; }
echo "passed: status $status"
