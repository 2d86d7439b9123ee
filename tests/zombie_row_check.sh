#!/usr/bin/env bash
# Photographs the ZombieRow test scene under Xvfb (Mesa's software GL) in a development build: every zombie kind
# stands in a row with a maimed Homeless at its left end. Each kind must show its own colour where it stands (the
# machinist's orange overalls, the policeman's navy uniform, the scientist's white coat, the toad's green, the
# flying head's dead pink skull over its bloody stump, ...) and the maimed one must have no head and no right arm
# where Homeless has them.
#   tests/zombie_row_check.sh [build folder, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
source tests/dev_scene_shot.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
shot="$tmp/row.png"
dev_scene_shot "$build" ZombieRow 5 "$shot" "$tmp/run.log"
status=0
if grep -q "\[error\]" "$tmp/run.log"; then
  echo "zombie row: the scene logged errors"; grep "\[error\]" "$tmp/run.log" | head -5; status=1
fi
# Boxes are window pixels from the top left, on each body's chest (the small ones on their backs).
check() {
  local name=$1 out; shift
  if ! out=$(tests/png_check.py "$shot" "$@"); then echo "$name: $out"; status=1; fi
}
check Homeless     box=105,253,121,269:near=100,80,55:tol=30:min=0.25          # the brown rags
check Machinist    box=160,259,176,275:near=185,100,30:tol=40:min=0.4          # orange overalls
check Venom        box=217,259,233,275:near=105,55,105:tol=30:min=0.5          # the bloated purple shirt
check Policeman    box=275,253,291,269:near=30,35,80:tol=30:min=0.35           # the navy uniform
check Boomer       box=338,259,354,275:near=200,175,125:tol=35:min=0.6         # the swollen pale belly
check Scientist    box=400,264,412,276:near=205,205,195:tol=30:min=0.12        # the white coat
check Toad         box=456,277,472,293:near=80,125,50:tol=30:min=0.6           # green, squat
check CrawlCeiling box=520,296,528,304:near=110,115,110:tol=25:min=0.15        # the pale crawler's back
check FlyHead      box=557,253,569,259:near=180,155,152:tol=30:min=0.25        # the bloodless skull (its far, coarser body)
check "FlyHead stump" box=558,259,570,267:near=140,20,18:tol=45:min=0.2        # the raw neck under it
check "FlyHead flies" box=554,278,572,287:near=74,73,69:tol=10:min=0.9         # bare ground below it
check Dog          box=574,294,582,302:near=75,50,30:tol=25:min=0.5            # brown fur
check Desmodus     box=629,251,639,261:near=45,30,35:tol=25:min=0.5            # the dark bat
check Butcher      box=692,235,708,251:near=170,30,25:tol=40:min=0.15          # the bloody apron
check Rocky        box=755,215,805,275:near=220,105,30:tol=50:min=0.02         # glowing cracks in grey stone
check Troll        box=859,202,883,226:near=100,105,75:tol=20:min=0.6          # the olive hide
check "Homeless head" box=103,235,113,243:near=45,50,35:tol=30:min=0.3
check "maimed, no head" box=45,232,57,242:near=92,102,117:tol=14:min=0.9
check "Homeless right arm" box=92,250,100,258:near=92,102,117:tol=14:max=0.5  # its sleeve, not the sky
check "maimed, no right arm" box=34,249,42,257:near=92,102,117:tol=14:min=0.9
if [ "$status" != 0 ]; then cp "$shot" /tmp/zombie-row-failed.png; echo "picture kept as /tmp/zombie-row-failed.png"; fi
exit $status
