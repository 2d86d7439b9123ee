#!/usr/bin/env bash
# Plays the hospital wing that brings out the zombies that are no plain walkers (location 2) in a window under
# Xvfb (Mesa's software GL) in a development build, with a player who only looks ahead and lets the gun's
# auto-fire shoot what crosses the reticle, and photographs the room 36 seconds in: a boomer close up, a toad in
# the air behind it, a venom spitter, a policeman behind his shield and the poison thrower stand in view at once.
# Each must show its own colour where it stands, and the log must have each of them in the battle and not yet
# dead at that frame (so a colour that some other thing happens to have there does not pass for the kind).
#   tests/kinds_screenshot_check.sh [build folder, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
source tests/dev_scene_shot.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
frame=2150
shot="$tmp/kinds.png"
echo '{"events": []}' > "$tmp/input.json"
game_shot "$build" "$frame" "$shot" "$tmp/run.log" --input "$tmp/input.json" --dev-battle 2
status=0
if grep -q "\[error\]" "$tmp/run.log"; then
  echo "kinds screenshot: the run logged errors"; grep "\[error\]" "$tmp/run.log" | head -5; status=1
fi
# In the battle at the picture's frame: came out before it, and not dead by then.
alive() {
  python3 - "$tmp/run.log" "$frame" "$1" <<'PY'
import re, sys
log, frame, kind = sys.argv[1], int(sys.argv[2]), sys.argv[3]
came, dead = set(), set()
for line in open(log):
    m = re.match(r"Zombie (\w+) #(\d+) (in battle|is dead) at frame (\d+)", line)
    if m and m[1] == kind and int(m[4]) <= frame:
        (came if m[3] == "in battle" else dead).add(m[2])
sys.exit(0 if came - dead else 1)
PY
}
# Boxes are window pixels from the top left.
check() {
  local name=$1 out; shift
  if ! alive "$name"; then echo "$name: none in the battle at frame $frame"; status=1; fi
  if ! out=$(tests/png_check.py "$shot" "$@"); then echo "$name: $out"; status=1; fi
}
check Boomer    box=285,325,320,350:near=136,122,90:tol=25:min=0.6    # the swollen pale belly, close up
check Toad      box=300,262,320,280:near=64,96,40:tol=28:min=0.4      # green, in the air behind the boomer
check Venom     box=340,280,360,292:near=80,48,80:tol=24:min=0.15     # the purple shirt
check Policeman box=489,285,497,305:near=28,34,60:tol=20:min=0.4      # the navy uniform beside his shield
check Scientist box=560,276,590,292:near=205,200,190:tol=35:min=0.06  # the lit sleeves of the white coat (lit per vertex)
if [ "$status" != 0 ]; then cp "$shot" /tmp/kinds-screenshot-failed.png; echo "picture kept as /tmp/kinds-screenshot-failed.png"; fi
[ "$status" = 0 ] && echo "kinds screenshot: a boomer, a toad, a venom spitter, a policeman and the poison thrower in view at frame $frame"
exit $status
