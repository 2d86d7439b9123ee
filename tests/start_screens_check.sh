#!/usr/bin/env bash
# Takes windowed pictures of what a first launch shows before the map, under Xvfb with Mesa's software GL, and
# checks them by their colours (test_front_end's StartScreens tests). A screenshot run steps by the fixed frame
# time, so the frames are fixed: the first scene at frame 0, the publisher's mark at 100 (the splash scene
# holds it for the first launch's two seconds and its own one and a half), the developer's card at 220, the
# loading view at 300 (the map load starts at 258, once the logos are done).
#   tests/start_screens_check.sh [build folder, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing (package xvfb)"; exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1
for shot in logo@0 publisher@100 developer@220 loading@300; do
  name=${shot%@*}
  frame=${shot#*@}
  # A new data folder each time: every picture is of a first launch.
  xvfb-run -a -s "-screen 0 1280x720x24" \
    "$build/deadgaze" --assets assets --data-dir "$tmp/data-$name" --window 960x540 \
    --screenshot "$tmp/$name.png@$frame" --log "$tmp/$name.log" >/dev/null 2>&1 || true
  if [ ! -s "$tmp/$name.png" ]; then
    echo "deadgaze wrote no picture of frame $frame ($name)"; cat "$tmp/$name.log"; exit 1
  fi
done
DEADGAZE_START_SCREENS_DIR="$tmp" "$build/test_front_end" --gtest_filter='StartScreens.*' --gtest_brief=1
