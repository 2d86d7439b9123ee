#!/usr/bin/env bash
# Photographs the hospital battle mid-fight under Xvfb (Mesa's software GL) in a development build: the developer
# start enters the battle, the kill key takes the first zombie, and the picture four frames later must show the
# HUD (the hit-point bar, the clock, the cash), the zombie's HP bar breaking off in the player's yellow and its
# red head-shot number.
#   tests/hud_screenshot_check.sh [build folder, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing (package xvfb)"; exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf '{"events": [{"frame": 560, "press": "K"}, {"frame": 561, "release": "K"}]}\n' > "$tmp/input.json"
shot="$tmp/hud.png"
LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" \
  "$build/deadgaze" --assets assets --data-dir "$tmp/data" --window 960x540 --dt 0.0166667 --seed 42 \
  --input "$tmp/input.json" --screenshot "$shot@564" --log "$tmp/run.log" --dev-battle 1 >/dev/null 2>&1 || true
if [ ! -s "$shot" ]; then
  echo "hud screenshot: no picture"; tail -20 "$tmp/run.log"; exit 1
fi
status=0
check() { tests/hud_png_check.py "$shot" "$@" || status=1; }
check "hit points" 110 42 370 62 224 48 42 40 1000 0.5   # the red fill, top left
check "clock" 410 30 550 75 255 255 255 40 40            # white digits, top centre
check "cash" 820 30 930 75 255 255 255 60 15             # the counted cash, top right
check "damage number" 230 130 430 260 255 64 51 50 40    # the head-shot kind's red digits and skull
check "bar chunk" 230 130 430 300 200 180 60 60 20       # the player's yellow chunk breaking off the bar
if [ "$status" != 0 ]; then cp "$shot" /tmp/hud-screenshot-failed.png; echo "picture kept as /tmp/hud-screenshot-failed.png"; fi
exit $status
