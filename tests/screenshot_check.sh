#!/usr/bin/env bash
# Renders the authored test scenes (the render test and the widget test) with the program itself under Xvfb
# (Mesa's software GL), then checks the pictures' pixels and runs the GL tests on the same display.
#   tests/screenshot_check.sh [build folder, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing (package xvfb)"; exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1
# shoot ASSETS PICTURE: the program's picture of frame 3 of the first scene of ASSETS.
shoot() {
  xvfb-run -a -s "-screen 0 1280x720x24" \
    "$build/deadgaze" --assets "$1" --data-dir "$tmp/data" --window 640x360 \
    --screenshot "$2@3" --log "$2.log"
  if [ ! -s "$2" ]; then
    echo "deadgaze wrote no screenshot of $1"; cat "$2.log"; exit 1
  fi
}
shot="$tmp/render-test.png"
shoot tests/engine/gl/data "$shot"
# The widget scene: a panel, a sliced sprite, a radial fill, a label in two colours and a button.
widgets="$tmp/widget-test.png"
shoot tests/engine/gl/widgets "$widgets"
# Every battle scene, straight from the developer start of a location fought in it (the hospital, the bridge,
# the prison, the street corner, the subway, the slum, the lab and the rail yard): each must show its textures
# and lamps, as must the city map. The pictures are kept in the build folder's screenshots/ for a look.
kept="$build/screenshots"
mkdir -p "$kept"
battles=""
pids=()
for spot in Hospital:1 Bridge:20 Prison:21 City_Corner:22 Subway_Station:24 Slum:43 Biolab:62 RailRoad:101; do
  scene=${spot%%:*}
  battle="$kept/battle-$scene.png"
  rm -f "$battle"
  xvfb-run -a -s "-screen 0 1280x720x24" \
    "$build/deadgaze" --assets assets --data-dir "$tmp/battle-data-$scene" --window 640x360 --dev-battle "${spot##*:}" \
    --screenshot "$battle@300" --log "$tmp/battle-$scene.log" >/dev/null 2>&1 &
  pids+=($!)
  battles="$battles:$battle"
done
# The city map on its table, as a first launch reaches it, at the full 1280x720 so that each location model can
# be told apart in the kept picture (a hospital, a prison, a subway stair, a bridge, a lab, a slum, a rail yard).
xvfb-run -a -s "-screen 0 1280x720x24" \
  "$build/deadgaze" --assets assets --data-dir "$tmp/map-data" --window 1280x720 \
  --screenshot "$kept/map.png@560" --log "$tmp/map.log" >/dev/null 2>&1 &
pids+=($!)
for pid in "${pids[@]}"; do wait "$pid" || true; done
if [ ! -s "$kept/map.png" ]; then
  echo "deadgaze wrote no screenshot of the map"; tail -20 "$tmp/map.log"; exit 1
fi
for battle in ${battles//:/ }; do
  scene=$(basename "$battle" .png)
  if [ ! -s "$battle" ]; then
    echo "deadgaze wrote no screenshot of $scene"; tail -20 "$tmp/${scene}.log"; exit 1
  fi
  if ! grep -q "Scene loaded: ${scene#battle-} " "$tmp/${scene}.log"; then
    echo "$scene: the developer start fought somewhere else"; grep "Scene loaded" "$tmp/${scene}.log"; exit 1
  fi
done
battle="$kept/map.png$battles"
DEADGAZE_SCREENSHOT_FILE="$shot" DEADGAZE_WIDGET_SCREENSHOT_FILE="$widgets" DEADGAZE_BATTLE_SCREENSHOT_FILE="$battle" xvfb-run -a -s "-screen 0 1280x720x24" "$build/test_engine_gl"
