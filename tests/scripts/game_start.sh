#!/usr/bin/env bash
# Starts the game under the X display on the demo data and watches its start from inside (shellrun):
# loading ends with every resource and song counted, the two logos show centred on black, and the board
# comes about 880 updates after loading; the run ends with status 0. The frames are kept as PNG files.
# Usage: game_start.sh PATH-TO-shellrun FRAME-FOLDER
set -euo pipefail
shellrun=$1
frames=$2
if [ -z "${DISPLAY:-}" ]; then
  echo "no X display: skipped"
  exit 77
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data
mkdir -p "$frames"

fail() {
  echo "FAILED: $*"
  cat "$home/out" "$home/err" || true
  exit 1
}

status=0
timeout 120 "$shellrun" "$frames" >"$home/out" 2>"$home/err" || status=$?
cat "$home/out"
[ "$status" -eq 0 ] || fail "exit status $status"

read -r completed total < <(sed -n 's/^loaded completed=\([0-9]*\) total=\([0-9]*\)$/\1 \2/p' "$home/out")
[ -n "${total:-}" ] || fail "loading never completed"
[ "$total" -gt 10 ] || fail "total of $total steps: no resources counted"
[ "$completed" -eq "$total" ] || fail "loading counted $completed of $total steps"

for logo in logo1 logo2; do
  line=$(grep "^$logo " "$home/out") || fail "no frame during $logo"
  corner=$(sed -n 's/.* corner=\([0-9a-f]*\).*/\1/p' <<<"$line")
  centre=$(sed -n 's/.* centre=\([0-9a-f]*\).*/\1/p' <<<"$line")
  [ "$corner" = ff000000 ] || fail "$logo: corner $corner is not black"
  [ "$centre" != ff000000 ] || fail "$logo: nothing shown at the centre"
done

after=$(sed -n 's/^board after=\([0-9]*\)$/\1/p' "$home/out")
[ -n "$after" ] || fail "the board never came"
[ "$after" -ge 870 ] && [ "$after" -le 890 ] || fail "the board came $after updates after loading"
echo "passed"
