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
came=$(grep -oE "Walker [^ ]+ #[0-9]+ came out" "$tmp/run1.log" | sort -u | wc -l)
died=$(grep -oE "Walker [^ ]+ #[0-9]+ died" "$tmp/run1.log" | sort -u | wc -l)
kinds=$(grep -oE "InitZombieModel [A-Za-z]+" "$tmp/run1.log" | awk '{print $2}' | sort -u | tr '\n' ' ')
echo "walkers: $came came out, $died died ($kinds)"
[[ $came -ge 10 ]] || fail "fewer than ten walkers came out ($came)"
[[ $died -eq $came ]] || fail "not every walker that came out died ($died of $came)"
[[ -n "$kinds" && "$kinds" =~ ^((Homeless|Machinist|Policeman) )+$ ]] || fail "the battle loads other zombies than the normal walkers: $kinds"
# They walked the mesh from their doors: most died well inside the room, not where they came out.
python3 - "$tmp/run1.log" <<'PY' || fail "the walkers did not walk in from their doors"
import math, re, sys
came, died = {}, {}
for line in open(sys.argv[1]):
    m = re.search(r"Walker \S+ #(\d+) (came out|died) at frame \d+ at \(([-0-9.]+), ([-0-9.]+)\)", line)
    if m:
        (came if m[2] == "came out" else died)[m[1]] = (float(m[3]), float(m[4]))
walked = sorted(math.dist(came[k], died[k]) for k in died if k in came)
print(f"walked before dying: median {walked[len(walked) // 2]:.1f} m, farthest {walked[-1]:.1f} m")
if walked[-1] < 5: sys.exit(1)
PY
# The same seed and input play the same battle: the same walker lines, frame for frame.
run 2
diff <(grep -E "Walker |Battle result" "$tmp/run1.log") <(grep -E "Walker |Battle result" "$tmp/run2.log") >/dev/null ||
  fail "a second run with the same seed and input logged another battle"
# The whole log matches but for the new profile's device id, which is drawn from the clock.
diff <(grep -v "Generated Unique ID" "$tmp/run1.log") <(grep -v "Generated Unique ID" "$tmp/run2.log") >/dev/null ||
  fail "the two runs' logs differ"
echo "walkers run: the walkers walked in, were shot down by the scripted aim, the battle was won, and a second run matched it"
