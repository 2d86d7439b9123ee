#!/usr/bin/env bash
# Plays the hospital battle as a new player reaches it (the logos, the map, a click on the hospital base) under
# Xvfb with Mesa's software GL, and photographs the first hat the gun shoots off: a Machinist's helmet, broken
# by the shots the gun fires on its own at the middle door. The frame of the break is found first by headless runs
# of the same seeded game (the same steps, the same input); then one windowed run photographs it a few frames
# before (the helmet still on the head, under the crosshair) and some twenty frames after (the helmet in the air
# just above the crosshair's ring, tumbling away).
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
common=(--assets assets --window 1280x720 --dt 0.0166667 --seed 42 --input "$tmp/input.json")
broken() { # FRAMES: does a headless run of that many frames break the Machinist's hat?
  local dir="$tmp/h-$1"
  "$build/deadgaze" --headless --frames "$1" --data-dir "$dir" --log "$dir.log" "${common[@]}" >/dev/null 2>&1 || true
  grep -q "Machinist(Clone): its hat breaks" "$dir.log"
}
# The fewest frames that break it, searched by eight runs at once over the remaining span: the battle starts after
# frame 600 and its first two minutes are enough.
lo=600 hi=7800 width=8
if ! broken "$hi"; then echo "hat flight check: no Machinist's hat broke in $hi frames"; exit 1; fi
while [ $((hi - lo)) -gt 1 ]; do
  step=$(((hi - lo + width) / (width + 1)))
  probes=() pids=()
  for ((k = 1; k <= width; ++k)); do
    f=$((lo + k * step))
    [ "$f" -lt "$hi" ] || break
    probes+=("$f")
    broken "$f" & pids+=($!)
  done
  next_hi=$hi
  for ((k = ${#probes[@]} - 1; k >= 0; --k)); do
    if wait "${pids[$k]}"; then next_hi=${probes[$k]}; fi
  done
  for f in "${probes[@]}"; do
    if [ "$f" -lt "$next_hi" ] && [ "$f" -gt "$lo" ]; then lo=$f; fi
  done
  hi=$next_hi
done
# The break happens in frame $hi of the run; a screenshot at frame F is taken after F + 1 frames.
before=$((hi - 8)) flying=$((hi + 24))
LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" \
  "$build/deadgaze" --data-dir "$tmp/data" "${common[@]}" --log "$tmp/run.log" \
  --screenshot "$tmp/before.png@$before" --screenshot "$tmp/flying.png@$flying" >/dev/null 2>&1 || true
for f in before flying; do
  if [ ! -s "$tmp/$f.png" ]; then
    echo "hat flight check: no picture $f"; tail -20 "$tmp/run.log"; exit 1
  fi
done
if grep -q "\[error\]" "$tmp/run.log"; then
  echo "hat flight check: the run logged errors"; grep "\[error\]" "$tmp/run.log" | head; exit 1
fi
status=0
# The window's run is the headless one: the break falls between the two pictures' lines in its log.
if ! sed -n '/Screenshot written: .*before.png/,/Screenshot written: .*flying.png/p' "$tmp/run.log" |
    grep -q "Machinist(Clone): its hat breaks"; then
  echo "hat flight check: the windowed run did not break the hat between frames $before and $flying"; status=1
fi
if sed -n '1,/Screenshot written: .*before.png/p' "$tmp/run.log" | grep -q "its hat breaks"; then
  echo "hat flight check: a hat broke before frame $before"; status=1
fi
air=645,329,660,334  # just above the crosshair's ring, where the helmet flies through
helmet=50,53,57      # the dark helmet, lit from the ceiling
tests/png_check.py "$tmp/before.png" "box=$air:near=$helmet:tol=25:max=0.05" || status=1
tests/png_check.py "$tmp/flying.png" "box=$air:near=$helmet:tol=25:min=0.5" || status=1
if [ "$status" != 0 ]; then
  mkdir -p /tmp/hat-flight-failed && cp "$tmp"/*.png "$tmp/run.log" /tmp/hat-flight-failed/
  echo "pictures kept in /tmp/hat-flight-failed/"
else
  echo "hat flight check: the Machinist's helmet is seen flying off its head (broken in frame $hi)"
fi
exit $status
