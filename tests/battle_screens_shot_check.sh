#!/usr/bin/env bash
# Photographs the hospital's world-space battle screens under Xvfb (Mesa's software GL), reached as a player
# reaches them, with the pointer alone:
# - the pause menu: the logos, the map, a click on the hospital base, then pointing straight up opens it (its
#   title, the location, the time left and the Resume, Home and Retry buttons);
# - the result screen's win view with its skulls: a profile that has won the base (tests/battle_run.sh), the map
#   with the hospital's first wing selected, PLAY, and the view turned onto every zombie's head until the gun's
#   auto-fire has killed them all; then the view turns to the screen (the title, the location, two skulls won and
#   the cash one dim, the cash earned, Home and Retry), with the phone's buttons gone from over it.
#   tests/battle_screens_shot_check.sh [build folder, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
source tests/dev_scene_shot.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Window pixels of the 960 x 540 window from its bottom left; the hospital base sits in the map's middle, and a
# map with a wing selected shows PLAY in its bottom right corner.
printf '{"events": [{"frame": 600, "mouse": [478, 235]}, {"frame": 601, "press": "Mouse0"}, {"frame": 602, "release": "Mouse0"},
  {"frame": 1100, "head": [0, -89]}, {"frame": 1104, "head": [0, 89]}]}\n' > "$tmp/pause.json"
# The wing's battle is won at about frame 4960; from frame 4700 the view turns onto the result screen's panel every
# tenth of a second (before the screen stands there the turn finds nothing and only warns), as a player looks at it.
win_frame=5150
face=$(for f in $(seq 4700 10 $((win_frame - 5))); do printf ', {"frame": %d, "face": "ViewWin/Follow/Content/BG"}' "$f"; done)
printf '{"events": [{"frame": 600, "mouse": [820, 75]}, {"frame": 601, "press": "Mouse0"}, {"frame": 602, "release": "Mouse0"},
  {"frame": 700, "aim": true}%s]}\n' "$face" > "$tmp/win.json"
tests/battle_run.sh "$build" "$tmp/profile" >/dev/null || { echo "battle screens: the base was not won"; exit 1; }
mkdir -p "$tmp/data-win.png" && cp -r "$tmp/profile/." "$tmp/data-win.png/"
game_shot "$build" 1140 "$tmp/pause.png" "$tmp/pause.log" --input "$tmp/pause.json"
game_shot "$build" $win_frame "$tmp/win.png" "$tmp/win.log" --input "$tmp/win.json"
status=0
grep -q "Pause menu opened" "$tmp/pause.log" || { echo "battle screens: the pause menu did not open"; status=1; }
grep -q "Button Clicked: Hospital_1\|Game state: GAME_STATE_LOADING_SENCE" "$tmp/win.log" ||
  { echo "battle screens: the wing's battle did not start"; status=1; }
grep -q "Battle result: won" "$tmp/win.log" || { echo "battle screens: the wing was not won"; status=1; }
if grep -q "Pause_Win" "$tmp/win.log"; then echo "battle screens: the developer WIN button was used"; status=1; fi
for log in "$tmp/pause.log" "$tmp/win.log"; do
  if grep -q "\[error\]" "$log"; then echo "battle screens: $(basename "$log") holds errors"; grep "\[error\]" "$log" | head; status=1; fi
done
blue=47,93,138 yellow=255,217,102 skull=240,230,190
tests/png_check.py "$tmp/pause.png" \
  "box=360,65,600,120:near=255,255,255:min=0.08" \
  "box=360,130,600,165:near=$yellow:tol=50:min=0.05" \
  "box=330,175,630,205:near=255,255,255:min=0.05" \
  "box=360,225,600,290:near=$blue:tol=30:min=0.4" \
  "box=240,325,440,385:near=$blue:tol=30:min=0.4" || { echo "battle screens: the pause menu is not readable"; status=1; }
# The screen faced: the title, the location, two skulls won and the cash one dim, the cash earned, Home and Retry;
# and the phone's fire and skill buttons gone from over it. The blue rain plays for a while after the win, and the
# win's frame differs between builds, so the picture does not ask for it (the battle screens tests do).
tests/png_check.py "$tmp/win.png" \
  "box=283,132,678,168:near=$yellow:tol=50:min=0.07" \
  "box=425,175,535,195:near=255,255,255:min=0.05" \
  "box=365,187,413,230:near=$skull:tol=40:min=0.3" \
  "box=457,187,505,230:near=$skull:tol=40:min=0.3" \
  "box=547,187,595,230:near=$skull:tol=40:max=0.05" \
  "box=378,280,585,300:near=255,230,102:tol=50:min=0.05" \
  "box=305,356,445,396:near=$blue:tol=30:min=0.6" \
  "box=515,356,655,396:near=$blue:tol=30:min=0.6" \
  "box=20,120,160,420:near=255,255,255:max=0.02" \
  "box=760,240,940,500:near=204,38,25:tol=40:max=0.05" || { echo "battle screens: the result screen is not readable"; status=1; }
if [ "$status" != 0 ]; then
  cp "$tmp/pause.png" /tmp/battle-screens-pause-failed.png; cp "$tmp/win.png" /tmp/battle-screens-win-failed.png
  echo "pictures kept as /tmp/battle-screens-{pause,win}-failed.png"
else
  echo "battle screens: the pause menu and the win view with its skulls and decoration are readable"
fi
exit $status
