#!/usr/bin/env bash
# Photographs the hospital battle's world-space screens under Xvfb (Mesa's software GL) in a development build,
# reached as a player reaches them: the logos, the map, a click on the hospital base, then pointing straight up
# opens the pause menu (the first picture: its title, the location, the time left and the Resume, Home and Retry
# buttons), and turning onto its WIN button and tapping wins the battle (the second picture: the result
# screen's title, the location, the cash earned and the Home and Retry buttons).
#   tests/battle_screens_shot_check.sh [build folder, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
source tests/dev_scene_shot.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Window pixels of the 960 x 540 window from its bottom left; the hospital base sits in the map's middle.
start='{"frame": 600, "mouse": [478, 235]}, {"frame": 601, "press": "Mouse0"}, {"frame": 602, "release": "Mouse0"},
       {"frame": 1100, "head": [0, -89]}, {"frame": 1104, "head": [0, 89]}'
printf '{"events": [%s]}\n' "$start" > "$tmp/pause.json"
printf '{"events": [%s, {"frame": 1105, "head": [19.3, 0]}, {"frame": 1120, "mouse": [4, 536]},
  {"frame": 1120, "press": "Mouse0"}, {"frame": 1122, "release": "Mouse0"}, {"frame": 1140, "head": [-19.3, 0]}]}\n' \
  "$start" > "$tmp/win.json"
game_shot "$build" 1140 "$tmp/pause.png" "$tmp/pause.log" --input "$tmp/pause.json"
game_shot "$build" 1400 "$tmp/win.png" "$tmp/win.log" --input "$tmp/win.json"
status=0
grep -q "Pause menu opened" "$tmp/pause.log" || { echo "battle screens: the pause menu did not open"; status=1; }
grep -q "Battle result: won" "$tmp/win.log" || { echo "battle screens: the battle was not won"; status=1; }
for log in "$tmp/pause.log" "$tmp/win.log"; do
  if grep -q "\[error\]" "$log"; then echo "battle screens: $(basename "$log") holds errors"; grep "\[error\]" "$log" | head; status=1; fi
done
blue=47,93,138 yellow=255,217,102
tests/png_check.py "$tmp/pause.png" \
  "box=360,65,600,120:near=255,255,255:min=0.08" \
  "box=360,130,600,165:near=$yellow:tol=50:min=0.05" \
  "box=330,175,630,205:near=255,255,255:min=0.05" \
  "box=360,225,600,290:near=$blue:tol=30:min=0.4" \
  "box=240,325,440,385:near=$blue:tol=30:min=0.4" || { echo "battle screens: the pause menu is not readable"; status=1; }
tests/png_check.py "$tmp/win.png" \
  "box=265,88,695,128:near=$yellow:tol=50:min=0.1" \
  "box=400,135,560,160:near=255,255,255:min=0.05" \
  "box=370,250,590,272:near=255,230,102:tol=50:min=0.05" \
  "box=290,332,440,376:near=$blue:tol=30:min=0.5" \
  "box=515,332,670,376:near=$blue:tol=30:min=0.5" \
  "box=230,170,730,240:near=16,20,24:tol=20:min=0.6" || { echo "battle screens: the result screen is not readable"; status=1; }
if [ "$status" != 0 ]; then
  cp "$tmp/pause.png" /tmp/battle-screens-pause-failed.png; cp "$tmp/win.png" /tmp/battle-screens-win-failed.png
  echo "pictures kept as /tmp/battle-screens-{pause,win}-failed.png"
fi
exit $status
