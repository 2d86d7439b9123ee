#!/usr/bin/env bash
# Renders the authored test scene with the program itself under Xvfb (Mesa's software GL), then checks the
# picture's pixels and runs the GL tests on the same display.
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
shot="$tmp/render-test.png"
xvfb-run -a -s "-screen 0 1280x720x24" \
  "$build/deadgaze" --assets tests/engine/gl/data --data-dir "$tmp/data" --window 640x360 \
  --screenshot "$shot@3" --log "$tmp/run.log"
if [ ! -s "$shot" ]; then
  echo "deadgaze wrote no screenshot"; cat "$tmp/run.log"; exit 1
fi
# The widget scene: a panel, a sliced sprite, a radial fill, a label in two colours and a button.
widgets="$tmp/widget-test.png"
xvfb-run -a -s "-screen 0 1280x720x24" \
  "$build/deadgaze" --assets tests/engine/gl/widgets --data-dir "$tmp/data" --window 640x360 \
  --screenshot "$widgets@3" --log "$tmp/widgets.log"
if [ ! -s "$widgets" ]; then
  echo "deadgaze wrote no widget screenshot"; cat "$tmp/widgets.log"; exit 1
fi
DEADGAZE_SCREENSHOT_FILE="$shot" DEADGAZE_WIDGET_SCREENSHOT_FILE="$widgets" xvfb-run -a -s "-screen 0 1280x720x24" "$build/test_engine_gl"
