#!/usr/bin/env bash
# Starts the game on a copy of the demo data from which one picture of the "Game" group is missing: the
# resource manager's error text reaches stderr, and the program ends by itself with a non-zero status.
# Then with a font of a height no font of the game can have (the sidebar's list font, taller than the window):
# the error names the font and the line that sets its height once. Then on an empty data folder: the missing manifest ends the start the same
# way.
# Usage: game_load_failure.sh PATH-TO-gravemont
set -euo pipefail
game=$1
if [ -z "${DISPLAY:-}" ]; then
  echo "no X display: skipped"
  exit 77
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data
data=$home/Resources
cp -r "$(dirname "$game")/Resources" "$data"
picture=$(find "$data/images/Game" -iname 'hallway.*' | head -n 1)
[ -n "$picture" ] || { echo "FAILED: no hallway picture in the demo data"; exit 1; }
rm "$picture"

status=0
GRAVEMONT_DATA=$data timeout 120 "$game" >"$home/out" 2>"$home/err" || status=$?
cat "$home/err"
if [ "$status" -eq 0 ]; then
  echo "FAILED: status 0 after a failed load"
  exit 1
fi
if [ "$status" -eq 124 ]; then
  echo "FAILED: the program did not end by itself"
  exit 1
fi
grep -qi "hallway" "$home/err" || { echo "FAILED: the error text does not name the missing picture"; exit 1; }
echo "missing picture: status $status"

rm -rf "$data"
cp -r "$(dirname "$game")/Resources" "$data"
font=$(find "$data/fonts" -iname 'sidebar.txt' | head -n 1)
[ -n "$font" ] || { echo "FAILED: no sidebar font in the demo data"; exit 1; }
sed -i 's/^LayerSetHeight Main [0-9]*;/LayerSetHeight Main 99999999;/' "$font"
grep -q "LayerSetHeight Main 99999999;" "$font" || { echo "FAILED: the sidebar font sets no height"; exit 1; }
status=0
GRAVEMONT_DATA=$data timeout 120 "$game" >"$home/out" 2>"$home/err" || status=$?
cat "$home/err"
if [ "$status" -eq 0 ] || [ "$status" -eq 124 ]; then
  echo "FAILED: status $status after a font of no possible height"
  exit 1
fi
line=$(grep -n "^LayerSetHeight Main 99999999;" "$font" | head -n 1 | cut -d: -f1)
[ "$(grep -c "Font height out of range on Line $line in File 'fonts/sidebar.txt'" "$home/err")" -eq 1 ] ||
  { echo "FAILED: the font's height is not reported once, naming the font and line $line"; exit 1; }
echo "font height: status $status"

mkdir -p "$home/empty"
status=0
GRAVEMONT_DATA=$home/empty timeout 120 "$game" >"$home/out" 2>"$home/err" || status=$?
cat "$home/err"
if [ "$status" -eq 0 ] || [ "$status" -eq 124 ]; then
  echo "FAILED: status $status without a manifest"
  exit 1
fi
grep -q "resources.xml" "$home/err" || { echo "FAILED: the error text does not name the manifest"; exit 1; }
echo "passed"
