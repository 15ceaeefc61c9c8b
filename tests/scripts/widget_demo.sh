#!/usr/bin/env bash
# Drives the widget demo under the X display: types into the edit field, ticks the check box, clicks the
# slider's track and a list line, keeps a screenshot, clicks OK, and checks what the listeners heard.
# Usage: widget_demo.sh PATH-TO-widgetdemo SCREENSHOT-PATH
set -euo pipefail
demo=$1
shot=$2
if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null; then
  echo "no X display or no xdotool: skipped"
  exit 77
fi

home=$(mktemp -d)
trap 'rm -rf "$home"; [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null || true' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data
out=$home/out.txt
err=$home/err.txt

fail() {
  echo "FAILED: $*"
  cat "$out"
  cat "$err" 2>/dev/null || true
  exit 1
}

# Started as a reader of the README starts it: without ctest's leak suppressions, which a sanitized tool
# carries built in.
env -u LSAN_OPTIONS "$demo" >"$out" 2>"$err" &
pid=$!
wid=$(timeout 20 xdotool search --sync --name '^Widget demo$' | head -1) || fail "no window appeared"
sleep 1

# Positions in the window: the dialog is at (150, 80); its widgets at their places inside it.
click() {
  xdotool mousemove --window "$wid" "$1" "$2" click 1
  sleep 0.3
}
click 510 192 # edit field
xdotool type --window "$wid" --delay 50 "Hello"
sleep 0.3
click 420 230 # check box
click 510 270 # slider track at half its width
click 270 270 # list line 6 (index 5)
sleep 2
mkdir -p "$(dirname "$shot")"
if command -v import >/dev/null; then
  import -window "$wid" "$shot" || echo "screenshot failed"
fi
click 285 494 # OK

for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status"
grep -qx 'checkbox 1' "$out" || fail "check box not reported"
grep -qx 'slider 0.500000' "$out" || fail "slider value not reported on release"
grep -qx 'list 5' "$out" || fail "list click not reported"
grep -qx 'ok text=Hello checked=1 slider=0.500000 list=5' "$out" || fail "OK did not report the final state"
echo "widget demo: $(tail -1 "$out")"
