#!/usr/bin/env bash
# Runs the game under the X display, whose display starts on the 3D path, for a few seconds of frames:
# no 3D failure is stored under "Test3D\RuntimeError", nothing reports a failed start, and the game ends
# with status 0 on SIGTERM.
# Usage: game_3d.sh PATH-TO-gravemont
set -euo pipefail
game=$1
if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null; then
  echo "no X display or no xdotool: skipped"
  exit 77
fi

home=$(mktemp -d)
trap 'rm -rf "$home"; [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null || true' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data
settings=$XDG_CONFIG_HOME/$(basename "$game")/settings

fail() {
  echo "FAILED: $*"
  [ -f "$settings" ] && cat "$settings"
  cat "$home/stderr" || true
  exit 1
}

"$game" 2>"$home/stderr" &
pid=$!
timeout 20 xdotool search --sync --name '^Gravemont - 1.1$' >/dev/null || fail "no window appeared"
sleep 4
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
[ -f "$settings" ] || fail "no settings written"
if grep -qi 'init error\|Failed to initialize' "$home/stderr"; then fail "the display did not start"; fi
if grep -q 'RuntimeError' "$settings"; then fail "a 3D failure was stored"; fi
echo "3D session ended cleanly"
