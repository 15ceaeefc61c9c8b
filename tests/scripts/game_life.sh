#!/usr/bin/env bash
# Runs the game under the X display: it opens its window, starts (loading, the two logos of 4.4 s each,
# the board: waited for until the processor time falls, the window in the background), then idles for ten
# seconds with little processor time, ends with status 0 on SIGTERM and writes its settings ("InProgress" 0 and the volumes); a second
# run reads the settings back (a changed volume survives it). A run of liferun checks the update rate.
# Usage: game_life.sh PATH-TO-gravemont PATH-TO-liferun
set -euo pipefail
game=$1
liferun=$2
if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null; then
  echo "no X display or no xdotool: skipped"
  exit 77
fi

home=$(mktemp -d)
trap 'rm -rf "$home"; [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null || true' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data
settings=$XDG_CONFIG_HOME/$(basename "$game")/settings
ticks=$(getconf CLK_TCK)

# A player chosen before: the main menu comes without the profile dialog over it.
users="$XDG_DATA_HOME/Quarnel Games/Gravemont/users"
mkdir -p "$users" "$(dirname "$settings")"
printf '<Profile>\n\t<User current_level="0" name="Tester" hints_on="TRUE" time="0"/>\n\t<Hints/>\n</Profile>\n' \
  >"$users/Tester.xml"
printf '[SOFTWARE\\Quarnel Games\\Gravemont]\nLastUser=546573746572\n' >"$settings"

fail() {
  echo "FAILED: $*"
  [ -f "$settings" ] && cat "$settings"
  exit 1
}

# Bounds in hundredths of a processor: the most a settled game may use while waiting for its start to be
# over (per second), and while idling (per 10 s). A build under ThreadSanitizer (GM_LIFE_INSTRUMENTED=1)
# runs several times slower, so there they only tell a settled game from one still starting, and an idle
# game from a loop that never sleeps.
quiet_limit=50
idle_limit=700
if [ "${GM_LIFE_INSTRUMENTED:-0}" = 1 ]; then
  quiet_limit=80
  idle_limit=950
fi

# Processor time of a process in clock ticks (user + system).
cputicks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# The game's window gives the keyboard focus away (to the root window). The board redraws every frame
# while it runs; in the background it stands paused, and the game is idle. A focus taken from the window
# before the board exists pauses nothing, so this is repeated while waiting.
unfocus() {
  local window root
  window=$(xdotool search --name '^Gravemont - 1.1$' | head -1) || return 0
  root=$(xdotool search --maxdepth 0 --name '' | head -1) || return 0
  xdotool windowfocus --sync "$window" windowfocus --sync "$root" 2>/dev/null || true
}

# Waits (at most 90 s) until the game's start is over and it idles in the background: not before 15 s
# (loading and the 8.8 s of logos), then three seconds in a row using less than quiet_limit (a game
# starved of processor time by a busy machine looks quiet too, hence the first wait).
wait_started() {
  local quiet=0 before
  sleep 15
  for _ in $(seq 90); do
    unfocus
    sleep 0.2
    before=$(cputicks "$1")
    sleep 1
    if [ $(($(cputicks "$1") - before)) -lt $((quiet_limit * ticks / 100)) ]; then
      quiet=$((quiet + 1))
      [ "$quiet" -ge 3 ] && return 0
    else
      quiet=0
    fi
  done
  fail "the start never settled"
}

# Sends SIGTERM and puts the exit status in $status (at most 20 s of waiting).
terminate() {
  status=0
  kill -TERM "$1"
  for _ in $(seq 200); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  wait "$1" || status=$?
}

# ---- First run: window, idle processor time, exit status, settings written ----
"$game" &
pid=$!
timeout 20 xdotool search --sync --name '^Gravemont - 1.1$' >/dev/null || fail "no window appeared"
wait_started "$pid"
start=$(cputicks "$pid")
sleep 10
used=$(($(cputicks "$pid") - start))
terminate "$pid"
pid=
echo "idle processor time: $used ticks of $((10 * ticks)) in 10 s"
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
# The main menu still moves its particles and flashes its lightning in the background: the bound catches
# a loop that never sleeps (a whole processor and more), not the menu's own work.
[ "$used" -lt $((idle_limit * ticks / 100)) ] || fail "idle loop used $used ticks in 10 s"
grep -qx 'InProgress=00000000' "$settings" || fail "InProgress not 0"
grep -qx 'MusicVolume=55000000' "$settings" || fail "music volume 85 not written"
grep -qx 'SfxVolume=55000000' "$settings" || fail "effect volume 85 not written"

# ---- Second run reads the settings back ----
sed -i -e 's/^MusicVolume=.*/MusicVolume=28000000/' -e 's/^SfxVolume=.*/SfxVolume=0a000000/' "$settings"
"$game" &
pid=$!
timeout 20 xdotool search --sync --name '^Gravemont - 1.1$' >/dev/null || fail "no window on the second run"
sleep 1
terminate "$pid"
pid=
[ "$status" -eq 0 ] || fail "second run: exit status $status"
grep -qx 'MusicVolume=28000000' "$settings" || fail "music volume 40 not read back"
grep -qx 'SfxVolume=0a000000' "$settings" || fail "effect volume 10 not read back"
grep -qx 'InProgress=00000000' "$settings" || fail "second run: InProgress not 0"

# ---- Update rate: about 100 updates per second once the board is shown ----
log=$home/liferun.log
"$liferun" >"$log" &
pid=$!
timeout 20 xdotool search --sync --name '^Gravemont - 1.1$' >/dev/null || fail "liferun: no window"
wait_started "$pid"
sleep 12
terminate "$pid"
pid=
[ "$status" -eq 0 ] || fail "liferun: exit status $status"
read -r updates ms < <(sed -n 's/^updates=\([0-9]*\) ms=\([0-9]*\)$/\1 \2/p' "$log")
[ -n "${updates:-}" ] || fail "liferun printed no count: $(cat "$log")"
rate=$((updates * 1000 / ms))
echo "updates: $updates in $ms ms ($rate per second)"
[ "$rate" -ge 90 ] && [ "$rate" -le 110 ] || fail "update rate $rate per second"
echo "passed"
