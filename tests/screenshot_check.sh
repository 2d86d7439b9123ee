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
# The hospital battle, straight from the developer start: its room must show its textures and lamps.
battle="$tmp/battle.png"
xvfb-run -a -s "-screen 0 1280x720x24" \
  "$build/deadgaze" --assets assets --data-dir "$tmp/battle-data" --window 640x360 --dev-battle 1 \
  --screenshot "$battle@300" --log "$battle.log"
if [ ! -s "$battle" ]; then
  echo "deadgaze wrote no screenshot of the battle"; cat "$battle.log"; exit 1
fi
DEADGAZE_SCREENSHOT_FILE="$shot" DEADGAZE_WIDGET_SCREENSHOT_FILE="$widgets" DEADGAZE_BATTLE_SCREENSHOT_FILE="$battle" xvfb-run -a -s "-screen 0 1280x720x24" "$build/test_engine_gl"
