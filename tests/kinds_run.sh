#!/usr/bin/env bash
# Plays the hospital wing whose battle brings out the zombies that are no plain walkers (location 2) headless,
# with a scripted player who only looks: the view turns onto a zombie's head ("aim") and the gun's auto-fire
# shoots. Shield bearers come through the way-point doors, and the dogs, boomers, toads, venom spitters and the
# poison thrower through the straight one; every shield is shot to pieces, every zombie that came dies and the
# battle ends in a win.
#   tests/kinds_run.sh [build folder, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echo '{"events": [{"frame": 1, "aim": true}]}' > "$tmp/input.json"
"$build/deadgaze" --headless --frames 9000 --dt 0.0166667 --seed 42 --assets assets --data-dir "$tmp/data" \
  --log "$tmp/run.log" --input "$tmp/input.json" --dev-battle 2 >/dev/null 2>&1
fail() {
  echo "kinds run: $1"
  grep -E "Game state|Battle result|Zombie |Dog |error" "$tmp/run.log" | head -60
  exit 1
}
states=$(grep -oE "Game state: [A-Z_]+|Battle result: [a-z]+|Scripted aim on" "$tmp/run.log" | tr '\n' ' ')
[[ "$states" == *"GAME_STATE_LOADING_SENCE Game state: GAME_STATE_ACTION_PHRASE"* ]] || fail "the battle never started"
[[ "$states" == *"GAME_STATE_ACTION_PHRASE"*"Battle result: won"* ]] || fail "the battle was not won"
if grep -q "\[error\]" "$tmp/run.log"; then fail "the run logged errors"; fi
if grep -qE "Developer kill|KillAllZombies" "$tmp/run.log"; then fail "a developer kill was used"; fi
summary=""
for kind in Homeless Policeman Machinist Dog Boomer Toad Venom Scientist; do
  came=$(grep -cE "^Zombie $kind #[0-9]+ in battle" "$tmp/run.log" || true)
  died=$(grep -cE "^Zombie $kind #[0-9]+ is dead" "$tmp/run.log" || true)
  summary+="$kind $died/$came "
  [[ $came -ge 1 ]] || fail "no $kind came out"
  [[ $died -eq $came ]] || fail "not every $kind died ($died of $came)"
done
echo "kinds: $summary(dead/came)"
# Every walker of the battle carries a shield, and each is shot off before the walker falls.
bearers=$(grep -cE "^Zombie (Homeless|Policeman|Machinist) #[0-9]+ in battle" "$tmp/run.log" || true)
broken=$(grep -cE "its shield breaks" "$tmp/run.log" || true)
[[ $broken -eq $bearers ]] || fail "$broken shields broke of $bearers shield bearers"
# The dogs ran from their door into the room before they fell.
python3 - "$tmp/run.log" <<'PY' || fail "the dogs did not run in"
import math, re, sys
came, died = {}, {}
for line in open(sys.argv[1]):
    m = re.search(r"^Dog \S+ #(\d+) (came out|died) at frame \d+ at \(([-0-9.]+), ([-0-9.]+)\)", line)
    if m:
        (came if m[2] == "came out" else died)[m[1]] = (float(m[3]), float(m[4]))
ran = sorted(math.dist(came[k], died[k]) for k in died if k in came)
print(f"dogs ran before dying: farthest {ran[-1]:.1f} m")
if ran[-1] < 2: sys.exit(1)
PY
echo "kinds run: every kind came out and was shot down by the scripted aim, every shield broke, the battle was won"
