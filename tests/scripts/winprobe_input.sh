#!/usr/bin/env bash
# Drives the window probe with xdotool and checks the window messages that real input produces: keys,
# function keys, Control+click, double click, the wheel, a held key, losing the focus and closing.
# Usage: winprobe_input.sh PATH-TO-winprobe PATH-TO-xclosewindow
set -euo pipefail
probe=$1
closer=$2
if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null; then
  echo "no X display or no xdotool: skipped"
  exit 77
fi

log=$(mktemp)
trap 'rm -f "$log"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true' EXIT
"$probe" --seconds 60 --no-timer >"$log" &
pid=$!

wid=$(timeout 20 xdotool search --sync --name '^winprobe$' | head -1)
sleep 0.5
xdotool windowfocus --sync "$wid"
sleep 0.3
xdotool mousemove --window "$wid" 50 60
sleep 0.3
xdotool key a
sleep 0.3
xdotool key F3
sleep 0.3
xdotool keydown ctrl click 1 keyup ctrl
sleep 0.8 # past the double-click time, so that the next click starts a new count
xdotool click --repeat 2 --delay 80 1
sleep 0.8
xdotool click 4
sleep 0.3
# Held long enough for the X server to repeat the key many times.
xdotool keydown b
sleep 1.2
xdotool keyup b
sleep 0.3
root=$(xwininfo -root | awk '/Window id/ {print $4}')
xdotool windowfocus "$root"
sleep 0.8 # the platform reports a focus loss after a short delay
# While another program has the focus, the mouse over the window is the platform's business.
xdotool mousemove --window "$wid" 70 80
sleep 0.3
"$closer" "$wid"

status=0
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
wait "$pid" || status=$?
pid=
if [ "$status" -ne 0 ]; then
  echo "the probe ended with status $status"
  cat "$log"
  exit 1
fi

# Each expected line must appear after the one before it.
expect_in_order() {
  awk -v want="$(printf '%s\n' "$@")" '
    BEGIN { n = split(want, lines, "\n"); i = 1 }
    i <= n && $0 == lines[i] { i++ }
    END { if (i <= n) { print "missing, in this order: " lines[i]; exit 1 } }' "$log"
}

failed=0
check() {
  if ! expect_in_order "$@"; then
    failed=1
  fi
}
check "WM_KEYDOWN wParam=0x00000041 lParam=0x00000000" \
      "WM_CHAR wParam=0x00000061 lParam=0x00000000" \
      "WM_KEYUP wParam=0x00000041 lParam=0x00000000"
check "WM_KEYDOWN wParam=0x00000072 lParam=0x00000000"
check "WM_KEYDOWN wParam=0x00000011 lParam=0x00000000" \
      "WM_RBUTTONDOWN wParam=0x0000000A lParam=0x003C0032" \
      "WM_RBUTTONUP wParam=0x00000008 lParam=0x003C0032" \
      "WM_KEYUP wParam=0x00000011 lParam=0x00000000"
check "WM_LBUTTONDOWN wParam=0x00000001 lParam=0x003C0032" \
      "WM_LBUTTONUP wParam=0x00000000 lParam=0x003C0032" \
      "WM_LBUTTONDBLCLK wParam=0x00000001 lParam=0x003C0032"
check "WM_MOUSEWHEEL wParam=0x00780000 lParam=0x003C0032"
check "WM_ACTIVATEAPP wParam=0x00000000 lParam=0x00000000" \
      "WM_CLOSE wParam=0x00000000 lParam=0x00000000"
if grep -q 'lParam=0x00500046$' "$log"; then
  echo "a mouse move reached the window procedure while the application was inactive"
  failed=1
fi
held=$(grep -c '^WM_KEYDOWN wParam=0x00000042 ' "$log" || true)
if [ "$held" -ne 1 ]; then
  echo "a held key gave $held key-down messages, expected 1"
  failed=1
fi
if [ "$failed" -ne 0 ]; then
  echo "---- messages seen ----"
  cat "$log"
  exit 1
fi
echo "all window messages as expected"
