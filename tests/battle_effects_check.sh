#!/usr/bin/env bash
# Plays the hospital battle as a new player reaches it (the logos, the map, a click on the hospital base; no
# developer start) under Xvfb with Mesa's software GL, and photographs the first shot the gun fires on its own at
# the first zombie's head, 27 m away in the middle door. The picture of the shot's frame must show the muzzle
# flash (white-yellow) at the gun's muzzle, the one two frames later the blood burst (red) around the zombie's
# head, and a picture before the shot neither colour in those places (the pointer's dot is a lighter red).
#   tests/battle_effects_check.sh [build folder, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
if ! command -v xvfb-run >/dev/null; then
  echo "battle effects check: xvfb-run is missing (package xvfb)"; exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Window pixels from the bottom left of the 1280 x 720 window: the map has the hospital base selected for a new
# player; one click starts its battle.
printf '{"events": [{"frame": 600, "mouse": [637, 290]}, {"frame": 601, "press": "Mouse0"}, {"frame": 602, "release": "Mouse0"}]}\n' \
  > "$tmp/input.json"
# The frames of the seeded run at 60 frames a second: the battle starts at about 710, the first shot's flash,
# tracer and blood are drawn at 730.
before=720 shot=730 blood=732
photo() { # FRAME
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" \
    "$build/deadgaze" --assets assets --data-dir "$tmp/data-$1" --window 1280x720 --dt 0.0166667 --seed 42 \
    --input "$tmp/input.json" --screenshot "$tmp/frame-$1.png@$1" --log "$tmp/run-$1.log" >/dev/null 2>&1 || true
}
for f in $before $shot $blood; do photo "$f" & done
wait
for f in $before $shot $blood; do
  if [ ! -s "$tmp/frame-$f.png" ]; then
    echo "battle effects check: no picture of frame $f"; tail -20 "$tmp/run-$f.log"; exit 1
  fi
done
if grep -q "\[error\]" "$tmp/run-$shot.log"; then
  echo "battle effects check: the run logged errors"; grep "\[error\]" "$tmp/run-$shot.log" | head; exit 1
fi
grep -q "Game state: GAME_STATE_ACTION_PHRASE" "$tmp/run-$shot.log" || {
  echo "battle effects check: the battle did not start"; tail -20 "$tmp/run-$shot.log"; exit 1; }
muzzle=700,400,860,540  # around the pistol's muzzle, right of and below the view's centre
head=590,320,700,420    # the first zombie's head and shoulders in the middle door
flash_col=255,245,215
blood_col=165,28,28
status=0
tests/png_check.py "$tmp/frame-$before.png" "box=$muzzle:near=$flash_col:tol=45:max=0.002" \
  "box=$head:near=$blood_col:tol=30:max=0.002" || status=1
tests/png_check.py "$tmp/frame-$shot.png" "box=$muzzle:near=$flash_col:tol=45:min=0.02" || status=1
tests/png_check.py "$tmp/frame-$blood.png" "box=$head:near=$blood_col:tol=30:min=0.005" || status=1
if [ "$status" != 0 ]; then
  mkdir -p /tmp/battle-effects-failed && cp "$tmp"/frame-*.png /tmp/battle-effects-failed/
  echo "pictures kept in /tmp/battle-effects-failed/"
else
  echo "battle effects check: the first shot's muzzle flash and the zombie's blood are seen"
fi
exit $status
