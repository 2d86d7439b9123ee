#!/usr/bin/env bash
# Photographs the effects test scene under Xvfb (Mesa's software GL) in a development build: the developer start
# opens the scene alone, and the picture of frame 20 must show, left to right, a rifle's muzzle flash (a
# white-yellow star), a blood impact (a dark red splat and drops), an explosion (orange fire) and a lightning bolt
# (a blue-white line), each in its own colour in its own place and in no other effect's.
#   tests/effects_screenshot_check.sh [build folder, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
source tests/dev_scene_shot.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
shot="$tmp/effects.png"
dev_scene_shot "$build" EffectsTest 20 "$shot" "$tmp/run.log"
if grep -q "\[error\]" "$tmp/run.log"; then
  echo "effects screenshot: the scene logged errors"; grep "\[error\]" "$tmp/run.log" | head; exit 1
fi
muzzle=110,170,220,270
blood=240,190,420,330
blast=470,220,650,370
bolt=640,70,830,450
flash_col=255,245,215
blood_col=125,18,18
fire_col=255,130,50
bolt_col=215,230,255
status=0
tests/png_check.py "$shot" \
  "box=$muzzle:near=$flash_col:tol=45:min=0.05" \
  "box=$blood:near=$blood_col:tol=45:min=0.06" \
  "box=$blast:near=$fire_col:tol=60:min=0.15" \
  "box=$bolt:near=$bolt_col:tol=45:min=0.02" \
  "box=$blood:near=$fire_col:tol=60:max=0.005" \
  "box=$bolt:near=$fire_col:tol=60:max=0.005" \
  "box=$blast:near=$bolt_col:tol=45:max=0.005" \
  "box=$muzzle:near=$blood_col:tol=45:max=0.005" \
  "box=300,20,640,60:near=$flash_col:tol=60:max=0.001" || status=1
if [ "$status" != 0 ]; then
  cp "$shot" /tmp/effects-screenshot-failed.png; echo "picture kept as /tmp/effects-screenshot-failed.png"
else
  echo "effects screenshot: muzzle flash, blood, explosion and lightning each in place"
fi
exit $status
