#!/usr/bin/env bash
# Starts the game where no display can be opened: with none named in the environment (DISPLAY,
# WAYLAND_DISPLAY and SDL_VIDEODRIVER unset), and with displays named that do not answer (an X display with
# no server, a Wayland socket that is not there, without and with a runtime folder), also with an empty
# SDL_VIDEODRIVER. It must never run
# unseen on a driver that draws nowhere, but end by itself with a non-zero status after one line on stderr
# that says it needs a desktop session and names what it found or tried.
# Usage: game_no_display.sh PATH-TO-gravemont
set -euo pipefail
game=$1

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data
mkdir -p "$home/runtime"
chmod 700 "$home/runtime"

# An X display number with no server: neither its socket nor its lock file is there.
number=77
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
  number=$((number + 1))
done

# Each case: the environment it adds, then the texts its one line must hold (separated by '|').
cases=(
  "|no display found|desktop session"
  "DISPLAY=:$number|DISPLAY=:$number|desktop session"
  "WAYLAND_DISPLAY=gravemont-none|WAYLAND_DISPLAY=gravemont-none|XDG_RUNTIME_DIR|desktop session"
  "WAYLAND_DISPLAY=gravemont-none XDG_RUNTIME_DIR=$home/runtime|WAYLAND_DISPLAY=gravemont-none|desktop session"
  "DISPLAY=:$number WAYLAND_DISPLAY=gravemont-none XDG_RUNTIME_DIR=$home/runtime|DISPLAY=:$number|WAYLAND_DISPLAY=gravemont-none|desktop session"
  # An empty driver name asks for no driver: SDL must not take it as leave to choose one of its own.
  "DISPLAY=:$number SDL_VIDEODRIVER=|DISPLAY=:$number|desktop session"
  "SDL_VIDEODRIVER=|no display found|desktop session"
)
failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r -a parts <<<"$entry"
  environment=${parts[0]}
  status=0
  # shellcheck disable=SC2086 # the case's assignments are separate words
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER -u GRAVEMONT_HEADLESS \
    LSAN_OPTIONS="${LSAN_OPTIONS:-}:print_suppressions=0" $environment timeout 60 "$game" \
    >"$home/out" 2>"$home/err" || status=$?
  echo "case '${environment:-no display named}': status $status"
  cat "$home/err"
  if [ "$status" -eq 124 ]; then
    echo "FAILED: the game ran on unseen until it was stopped"
    failed=1
    continue
  fi
  if [ "$status" -eq 0 ]; then
    echo "FAILED: status 0 without a display"
    failed=1
  fi
  lines=$(wc -l <"$home/err")
  if [ "$lines" -ne 1 ]; then
    echo "FAILED: $lines lines on stderr, one expected"
    failed=1
  fi
  for text in "${parts[@]:1}"; do
    grep -qF -- "$text" "$home/err" || { echo "FAILED: the line does not name '$text'"; failed=1; }
  done
done
[ "$failed" -eq 0 ] && echo "passed"
exit "$failed"
