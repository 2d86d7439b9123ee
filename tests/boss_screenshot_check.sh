#!/usr/bin/env bash
# Photographs each boss in its own battle under Xvfb (Mesa's software GL) in a development build: the input
# script turns the view onto the boss ("face" events on a bone of its body) for the last frames before the
# picture, and the boss must fill its box there with its own look: Rocky's dark stone and the glow of its cracks
# at location 5, the troll's olive hide once it has come down its route to the player at location 23 (the scripted
# aim holds off the walkers until then), the butcher throwing from its attack position at location 25. A picture
# that shows a walker, a wall or the sky in the box fails.
#   tests/boss_screenshot_check.sh [build folder, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
source tests/dev_scene_shot.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# script <file> <boss> <bone path under the boss> <picture frame> [frame the scripted aim stops]
script() {
  python3 - "$@" <<'PY'
import json, sys
out, boss, bone, frame = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
events = []
if len(sys.argv) > 5:
    events += [{"frame": 200, "aim": True}, {"frame": int(sys.argv[5]), "aim": False}]
events += [{"frame": f, "face": boss + "(Clone)/" + bone} for f in range(frame - 40, frame + 1)]
json.dump({"events": events}, open(out, "w"))
PY
}
pelvis="Bip001/Bip001 Pelvis"
head="Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Spine2/Bip001 Neck/Bip001 Head"
script "$tmp/Rocky.json" Rocky "$pelvis" 1400 1340
script "$tmp/Troll.json" Troll "$pelvis" 3550 3480
script "$tmp/Butcher.json" Butcher "$head" 1250
shoot() { # boss, location, frame
  game_shot "$build" "$3" "$tmp/$1.png" "$tmp/$1.log" --input "$tmp/$1.json" --dev-battle "$2" || true
}
shoot Rocky 5 1400 & shoot Troll 23 3550 & shoot Butcher 25 1250 & wait

status=0
check() { # boss, then png_check's checks
  local boss=$1 out; shift
  if [ ! -s "$tmp/$boss.png" ]; then echo "$boss: no picture"; status=1; return; fi
  if grep -q "\[error\]" "$tmp/$boss.log"; then
    echo "$boss: the battle logged errors"; grep "\[error\]" "$tmp/$boss.log" | head -5; status=1
  fi
  if ! out=$(tests/png_check.py "$tmp/$boss.png" "$@"); then echo "$boss: $out"; status=1; fi
}
# Boxes are window pixels from the top left, beside the reticle in the middle of the view.
check Rocky box=430,215,520,260:near=40,38,35:tol=20:min=0.15 \
            box=430,215,520,260:near=160,95,50:tol=50:min=0.015      # dark stone, the glow of its cracks
check Troll box=430,205,530,250:near=45,52,45:tol=14:min=0.5         # the olive hide of its shoulders
check Butcher box=466,283,496,300:near=78,78,82:tol=18:min=0.15 \
              box=466,283,496,300:near=70,32,34:tol=22:min=0.08      # the apron under the reticle, its blood
if [ "$status" != 0 ]; then
  for b in Rocky Troll Butcher; do [ -s "$tmp/$b.png" ] && cp "$tmp/$b.png" "/tmp/boss-screenshot-$b-failed.png"; done
  echo "pictures kept as /tmp/boss-screenshot-<boss>-failed.png"
fi
exit $status
