#!/usr/bin/env bash
# Plays the hospital battle headless, its timetable made of the normal walkers only, with a scripted player who
# only looks: the view turns onto a zombie's head ("aim") and the gun's own auto-fire shoots. The walkers come
# out of the doors, walk the nav mesh round each other by their way points to the player and are shot down; the
# battle ends in a win with every walker that came out dead. A second run with the same seed and input logs the
# same walkers reaching the player and dying at the same frames and places.
#   tests/walkers_run.sh [build folder, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
frames=9000
echo '{"events": [{"frame": 1, "aim": true}]}' > "$tmp/input.json"
run() {
  "$build/deadgaze" --headless --frames "$frames" --dt 0.0166667 --seed 42 --assets assets --data-dir "$tmp/data$1" \
    --log "$tmp/run$1.log" --input "$tmp/input.json" --dev-battle 1 >/dev/null 2>&1
}
run 1
fail() {
  echo "walkers run: $1"
  grep -E "Game state|Battle result|Walker|Scripted aim|error" "$tmp/run1.log" | head -60
  exit 1
}
states=$(grep -oE "Game state: [A-Z_]+|Battle result: [a-z]+|Scripted aim on" "$tmp/run1.log" | tr '\n' ' ')
echo "$states"
[[ "$states" == *"GAME_STATE_LOADING_SENCE Game state: GAME_STATE_ACTION_PHRASE"* ]] || fail "the battle never started"
[[ "$states" == *"Scripted aim on"* ]] || fail "the script's aim was not taken"
[[ "$states" == *"GAME_STATE_ACTION_PHRASE"*"Battle result: won"* ]] || fail "the battle was not won"
if grep -q "\[error\]" "$tmp/run1.log"; then fail "the run logged errors"; fi
if grep -qE "Developer kill|KillAllZombies" "$tmp/run1.log"; then fail "a developer kill was used"; fi
reached=$(grep -c "Walker .* reached the player" "$tmp/run1.log" || true)
died=$(grep -oE "Walker [^ ]+ died" "$tmp/run1.log" | sort -u | wc -l)
spawned=$(grep -oE "Walker [^ ]+ (died|reached)" "$tmp/run1.log" | awk '{print $2}' | sort -u | wc -l)
echo "walkers: $died died, $reached arrivals at the player"
[[ $died -ge 5 ]] || fail "fewer than five walkers died ($died)"
# Walkers that reached the player stood apart round it, each at its own place.
places=$(grep -oE "reached the player at frame [0-9]+ at \([-0-9.]+, [-0-9.]+\)" "$tmp/run1.log" |
  sed -E 's/.*at \(([-0-9.]+), ([-0-9.]+)\)/\1 \2/')
if [[ -n "$places" ]]; then
  python3 - "$places" <<'PY' || fail "walkers reached the player in a queue on one spot"
import math, sys
pts = [tuple(map(float, l.split())) for l in sys.argv[1].splitlines() if l.strip()]
if len(pts) >= 2:
    spread = max(math.dist(a, b) for a in pts for b in pts)
    print(f"arrivals spread over {spread:.2f} m")
    if spread < 0.5: sys.exit(1)
PY
fi
# The same seed and input play the same battle: the same walker lines, frame for frame.
run 2
diff <(grep -E "Walker |Battle result" "$tmp/run1.log") <(grep -E "Walker |Battle result" "$tmp/run2.log") >/dev/null ||
  fail "a second run with the same seed and input logged another battle"
diff "$tmp/run1.log" "$tmp/run2.log" >/dev/null || fail "the two runs' logs differ"
echo "walkers run: the walkers walked in, were shot down by the scripted aim, the battle was won, and a second run matched it"
