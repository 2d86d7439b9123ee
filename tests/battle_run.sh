#!/usr/bin/env bash
# Plays the hospital battle headless as a new player reaches it, with the pointer alone: the logos, the map, one
# click on the hospital base (a new player's map has it selected), then a steady player's view turns onto each
# zombie's head in turn (the input script's aim) and the gun's auto-fire kills every zombie, so the battle is won
# by shooting. The result screen comes; a tap away from its buttons goes Home, and the map comes back with the
# win stored, as a second start reads it.
#   tests/battle_run.sh [build folder, default build/debug] [data folder to keep the profile in]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
data=${2:-$tmp/data}
# The battle is won at about frame 4900 and the map is back some 400 frames later.
frames=7000
# Window pixels from the bottom left of the 1280 x 720 screen. Taps land in the top left corner, where no button
# of the battle, the result screen or the map is: in the battle and on the result screen the pointer (the middle
# of the view) decides what a tap chooses.
{
  printf '{"events": [{"frame": 600, "mouse": [637, 290]}, {"frame": 601, "press": "Mouse0"}'
  printf ', {"frame": 602, "release": "Mouse0"}, {"frame": 700, "aim": true}, {"frame": 701, "mouse": [5, 715]}'
  for ((f = 800; f < frames; f += 100)); do
    printf ', {"frame": %d, "press": "Mouse0"}, {"frame": %d, "release": "Mouse0"}' "$f" $((f + 2))
  done
  printf ']}\n'
} > "$tmp/input.json"
"$build/deadgaze" --headless --frames "$frames" --dt 0.0166667 --seed 42 --assets assets --data-dir "$data" \
  --log "$tmp/run.log" --input "$tmp/input.json" >/dev/null 2>&1
fail() {
  echo "battle run: $1"
  grep -E "Game state|Battle result|Pause menu|Button Clicked|Player dead|Scripted aim|error" "$tmp/run.log" | head -60
  exit 1
}
states=$(grep -oE "Game state: [A-Z_]+|Battle result: [a-z]+|Pause menu [a-z]+|Button Clicked: [A-Za-z_]+|Player dead" \
  "$tmp/run.log" | tr '\n' ' ')
echo "$states"
[[ "$states" == *"GAME_STATE_LOADING_SENCE Game state: GAME_STATE_ACTION_PHRASE"* ]] || fail "the battle never started"
[[ "$states" != *"Pause_Win"* ]] || fail "the developer WIN button was clicked"
[[ "$states" != *"Player dead"* ]] || fail "the player died"
# The battle is won only once every zombie of its timetable is dead.
[[ "$states" == *"Game state: GAME_STATE_ACTION_PHRASE Battle result: won Game state: GAME_STATE_LOADING_MAP Game state: GAME_STATE_MAP " ]] ||
  fail "no win by shooting followed by the result screen's Home and the map (and nothing after it)"
grep -q "Scripted aim on" "$tmp/run.log" || fail "the view was never aimed"
if grep -q "\[error\]" "$tmp/run.log"; then fail "the run logged errors"; fi
python3 - "$data/prefs.sqlite" <<'PY' || fail "the profile does not hold the win"
import sqlite3, sys
values = dict(sqlite3.connect(sys.argv[1]).execute("select key, coalesce(svalue, fvalue, ivalue) from prefs"))
battles = [int(v) for v in str(values.get("BattleValues", "")).split("|") if v]
battles = dict(zip(battles[0::2], battles[1::2]))
print(f"battle values {battles}")
# The hospital base is location 4; its first win opens the hospital's wings 1 and 2.
if not battles.get(4, 0) > 0: sys.exit("the hospital base is not won")
if not (1 in battles and 2 in battles): sys.exit("the win did not open the hospital's wings")
PY
# A second start reads the stored win.
"$build/deadgaze" --headless --frames 900 --assets assets --data-dir "$data" --log "$tmp/run2.log" >/dev/null 2>&1
grep -q "Local save loaded" "$tmp/run2.log" || fail "the second start found no save"
echo "battle run: won by shooting every zombie with the pointer, Home from the result screen, back on the map with the win stored"
