#!/usr/bin/env bash
# Plays the hospital battle as a new player reaches it (the logos, the map, a click on the hospital base) under
# Xvfb with Mesa's software GL, and photographs the first hat the gun shoots off: a Machinist's helmet, broken
# by the shots the gun fires on its own at the middle door. Before the break the wall above the Machinist's head
# is bare; some twenty frames after it the helmet is seen in the air there, tumbling away.
#   tests/hat_flight_check.sh [build folder, default build/release]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
if ! command -v xvfb-run >/dev/null; then
  echo "hat flight check: xvfb-run is missing (package xvfb)"; exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Window pixels from the bottom left of the 1280 x 720 window: one click on the hospital base starts its battle.
printf '{"events": [{"frame": 600, "mouse": [637, 290]}, {"frame": 601, "press": "Mouse0"}, {"frame": 602, "release": "Mouse0"}]}\n' \
  > "$tmp/input.json"
# The frames of the seeded run at 60 frames a second: the helmet breaks between 3242 and 3248.
before=3242 flying=3265
photo() { # FRAME
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" \
    "$build/deadgaze" --assets assets --data-dir "$tmp/data-$1" --window 1280x720 --dt 0.0166667 --seed 42 \
    --input "$tmp/input.json" --screenshot "$tmp/frame-$1.png@$1" --log "$tmp/run-$1.log" >/dev/null 2>&1 || true
}
for f in $before $flying; do photo "$f" & done
wait
for f in $before $flying; do
  if [ ! -s "$tmp/frame-$f.png" ]; then
    echo "hat flight check: no picture of frame $f"; tail -20 "$tmp/run-$f.log"; exit 1
  fi
done
if grep -q "\[error\]" "$tmp/run-$flying.log"; then
  echo "hat flight check: the run logged errors"; grep "\[error\]" "$tmp/run-$flying.log" | head; exit 1
fi
status=0
if grep -q "its hat breaks" "$tmp/run-$before.log"; then echo "hat flight check: a hat broke too early"; status=1; fi
grep -q "Machinist(Clone): its hat breaks" "$tmp/run-$flying.log" ||
  { echo "hat flight check: no Machinist's hat broke"; status=1; }
air=642,278,660,290  # the wall above the Machinist's head in the middle door
helmet=50,53,57      # the dark helmet, lit from the ceiling
tests/png_check.py "$tmp/frame-$before.png" "box=$air:near=$helmet:tol=25:max=0.02" || status=1
tests/png_check.py "$tmp/frame-$flying.png" "box=$air:near=$helmet:tol=25:min=0.3" || status=1
if [ "$status" != 0 ]; then
  mkdir -p /tmp/hat-flight-failed && cp "$tmp"/frame-*.png /tmp/hat-flight-failed/
  echo "pictures kept in /tmp/hat-flight-failed/"
else
  echo "hat flight check: the Machinist's helmet is seen flying off its head"
fi
exit $status
