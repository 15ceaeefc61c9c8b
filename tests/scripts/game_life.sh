#!/usr/bin/env bash
# Runs the game under the X display: it opens its window, starts (loading, the two logos of 4.4 s each,
# the board: waited for until the game's state report shows the board with the window in the background),
# then idles for ten seconds with little processor time, ends with status 0 on SIGTERM and writes its
# settings ("InProgress" 0 and the volumes); a second run reads the settings back (a changed volume
# survives it). A run of liferun checks the update rate while the game idles.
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
  [ -f "$home/errors" ] && cat "$home/errors" >&2
  exit 1
}

# Bounds on the idle game's processor time in hundredths of a processor: its main thread, and the whole
# process. A build under ThreadSanitizer (GM_LIFE_INSTRUMENTED=1) runs several times slower, so there they
# only tell an idle game from a loop that never sleeps.
main_limit=70
idle_limit=100
if [ "${GM_LIFE_INSTRUMENTED:-0}" = 1 ]; then
  main_limit=95
  idle_limit=150
fi

# Processor time of a process (all its threads) and of its main thread in clock ticks (user + system).
cputicks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
mainticks() { awk '{print $14 + $15}' "/proc/$1/task/$1/stat"; }

# The game's window gives the keyboard focus away (to the root window). The board redraws every frame
# while it runs; in the background it stands paused, and the game is idle. A focus taken from the window
# before the board exists pauses nothing, so this is repeated until the game reports the focus lost.
unfocus() {
  local window root
  window=$(xdotool search --name '^Gravemont - 1.1$' | head -1) || return 0
  root=$(xdotool search --maxdepth 0 --name '' | head -1) || return 0
  xdotool windowfocus --sync "$window" windowfocus --sync "$root" 2>/dev/null || true
}

# Where the game's start is: "none" before the board, "focused" while the board is shown with the window
# in front, "background" once the game knows its window is in the background. gravemont tells it in its
# state report (a file it rewrites ten times a second, read-only for the test), liferun in its lines. How
# long loading and the logos take depends on the machine, and a game starved of processor time by a busy
# machine looks as quiet as an idle one, so neither a fixed wait nor the processor time can tell it.
report=$home/state
report_start() {
  if ! grep -q '^w 0 Vexa::Board ' "$report" 2>/dev/null; then
    echo none
  elif grep -qx 'focus 0' "$report"; then
    echo background
  else
    echo focused
  fi
}
log=$home/liferun.log
liferun_start() {
  case $(grep '^updates=' "$log" 2>/dev/null | tail -1) in
    "") echo none ;;
    *focus=0) echo background ;;
    *) echo focused ;;
  esac
}

# Waits (at most 240 s) until the game's start is over and it idles in the background, then two seconds
# more for the board's own start (its fade) to end. Usage: wait_started PID HOW (report_start or
# liferun_start).
wait_started() {
  for _ in $(seq 480); do
    kill -0 "$1" 2>/dev/null || fail "the game ended during its start"
    case $("$2") in
      background)
        sleep 2
        return 0
        ;;
      focused) unfocus ;;
    esac
    sleep 0.5
  done
  fail "the board never came with the window in the background"
}

# Sends SIGTERM and puts the exit status in $status (at most 20 s of waiting), then shows the program's
# error output, kept in $errors. The leak checker's own tracer sometimes crashes while it stops the
# program's threads at the end; then no leak check was made, which is noted and not taken for the
# program's failure.
errors=$home/errors
terminate() {
  status=0
  kill -TERM "$1"
  for _ in $(seq 200); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  wait "$1" || status=$?
  cat "$errors" >&2
  if [ "$status" -ne 0 ] && grep -q 'Tracer caught signal' "$errors" &&
    grep -q 'LeakSanitizer has encountered a fatal error' "$errors"; then
    echo "the leak checker's own tracer crashed at the end; no leak check was made"
    status=0
  fi
}

# ---- First run: window, idle processor time, exit status, settings written ----
GRAVEMONT_STATE_REPORT=$report "$game" 2>"$errors" &
pid=$!
timeout 60 xdotool search --sync --name '^Gravemont - 1.1$' >/dev/null || fail "no window appeared"
wait_started "$pid" report_start
start=$(cputicks "$pid")
mainstart=$(mainticks "$pid")
sleep 10
used=$(($(cputicks "$pid") - start))
mainused=$(($(mainticks "$pid") - mainstart))
terminate "$pid"
pid=
echo "idle processor time: $used ticks of $((10 * ticks)) in 10 s, $mainused in the main thread"
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
# The main menu still moves its particles and flashes its lightning in the background, drawn by the
# renderer's threads: the bounds catch a loop that never sleeps (a whole processor in the main thread, a
# whole processor and more in all), not the menu's own work, which takes several times as long under the
# sanitizers and on a slow machine.
[ "$mainused" -lt $((main_limit * ticks / 10)) ] || fail "idle main loop used $mainused ticks in 10 s"
[ "$used" -lt $((idle_limit * ticks / 10)) ] || fail "idle game used $used ticks in 10 s"
grep -qx 'InProgress=00000000' "$settings" || fail "InProgress not 0"
grep -qx 'MusicVolume=55000000' "$settings" || fail "music volume 85 not written"
grep -qx 'SfxVolume=55000000' "$settings" || fail "effect volume 85 not written"

# ---- Second run reads the settings back ----
sed -i -e 's/^MusicVolume=.*/MusicVolume=28000000/' -e 's/^SfxVolume=.*/SfxVolume=0a000000/' "$settings"
"$game" 2>"$errors" &
pid=$!
timeout 60 xdotool search --sync --name '^Gravemont - 1.1$' >/dev/null || fail "no window on the second run"
sleep 1
terminate "$pid"
pid=
[ "$status" -eq 0 ] || fail "second run: exit status $status"
grep -qx 'MusicVolume=28000000' "$settings" || fail "music volume 40 not read back"
grep -qx 'SfxVolume=0a000000' "$settings" || fail "effect volume 10 not read back"
grep -qx 'InProgress=00000000' "$settings" || fail "second run: InProgress not 0"

# ---- Update rate: about 100 updates per second while the game idles ----
# Taken from liferun's lines (one a second) over twelve seconds after the start, whose pace depends on the
# machine's speed, not on the timing of the updates. A game that gets too little processor time falls
# behind for a while (a backlog of more than 0.2 s is dropped), so the slowest bound holds for the best four
# seconds of the stretch: a mistimed loop is slow in all of them. The fastest holds for the whole stretch.
lines() { sed -n 's/^updates=\([0-9]*\) ms=\([0-9]*\) .*$/\1 \2/p' "$log"; }
"$liferun" >"$log" 2>"$errors" &
pid=$!
timeout 60 xdotool search --sync --name '^Gravemont - 1.1$' >/dev/null || fail "liferun: no window"
wait_started "$pid" liferun_start
first=$(lines | wc -l)
sleep 12
lines | tail -n +"$first" >"$home/counts"
terminate "$pid"
pid=
[ "$status" -eq 0 ] || fail "liferun: exit status $status"
read -r updates ms best < <(awk '{ u[NR] = $1; m[NR] = $2 }
  END {
    best = 0
    for (i = 1; i <= NR; i++)
      for (j = i + 1; j <= NR; j++)
        if (m[j] - m[i] >= 4000) {
          r = int((u[j] - u[i]) * 1000 / (m[j] - m[i]))
          if (r > best) best = r
          break
        }
    print u[NR] - u[1], m[NR] - m[1], best
  }' "$home/counts")
[ "$ms" -gt 8000 ] || fail "liferun's count did not go on: $(cat "$log")"
rate=$((updates * 1000 / ms))
echo "updates: $updates in $ms ms ($rate per second, $best in the best four seconds)"
[ "$best" -ge 90 ] || fail "update rate $best per second at best"
[ "$rate" -le 110 ] || fail "update rate $rate per second"
echo "passed"
