#!/usr/bin/env bash
# Plays the hospital battle headless in a development build with the pointer alone: pointing straight up opens
# the pause menu, the view turns back and onto its WIN button (this build's developer shortcut), a tap clicks
# it and the battle is won; the result screen comes, a tap goes Home, and the map comes back with the win
# stored, as a second start reads it.
#   tests/battle_run.sh [build folder, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
script="$tmp/input.json"
# The WIN button sits 19.3 degrees to the right of the pause menu's middle. Taps land in the top left corner of
# the screen (mouse positions from the bottom left), where no button of the battle or the map is: the pointer
# (the middle of the view) decides what a tap chooses.
{
  printf '{"events": [{"frame": 400, "head": [0, -89]}, {"frame": 404, "head": [0, 89]}, {"frame": 405, "head": [19.3, 0]}'
  printf ', {"frame": 440, "head": [-19.3, 0]}'
  for ((f = 420; f < 3000; f += 100)); do
    printf ', {"frame": %d, "mouse": [5, 715]}, {"frame": %d, "press": "Mouse0"}, {"frame": %d, "release": "Mouse0"}' \
      "$f" "$f" $((f + 2))
  done
  printf ']}\n'
} > "$script"
"$build/deadgaze" --headless --frames 3000 --dt 0.0166667 --seed 42 --assets assets --data-dir "$tmp/data" \
  --log "$tmp/run.log" --input "$script" --dev-battle 1 >/dev/null 2>&1
fail() { echo "battle run: $1"; grep -E "Game state|Battle result|Pause menu|Button Clicked|ExitBattle|error" "$tmp/run.log" | head -40; exit 1; }
states=$(grep -oE "Game state: [A-Z_]+|Battle result: [a-z]+|Pause menu [a-z]+|Button Clicked: Pause_Win" "$tmp/run.log" | tr '\n' ' ')
echo "$states"
[[ "$states" == *"GAME_STATE_LOADING_SENCE Game state: GAME_STATE_ACTION_PHRASE"* ]] || fail "the battle never started"
[[ "$states" == *"Pause menu opened Button Clicked: Pause_Win Pause menu closed"* ]] ||
  fail "the pointer did not open the pause menu and click its WIN"
[[ "$states" == *"Battle result: won Game state: GAME_STATE_LOADING_MAP Game state: GAME_STATE_MAP " ]] ||
  fail "no win followed by the result screen's Home and the map (and nothing after it)"
grep -q "ExitBattle" "$tmp/run.log" || fail "no exit line"
if grep -q "\[error\]" "$tmp/run.log"; then fail "the run logged errors"; fi
python3 - "$tmp/data/prefs.sqlite" <<'PY' || fail "the profile does not hold the win"
import sqlite3, sys
values = dict(sqlite3.connect(sys.argv[1]).execute("select key, coalesce(svalue, fvalue, ivalue) from prefs"))
battles = [int(v) for v in str(values.get("BattleValues", "")).split("|") if v]
battles = dict(zip(battles[0::2], battles[1::2]))
print(f"battle values {battles}")
if not battles.get(1, 0) > 0: sys.exit("location 1 is not won")
PY
# A second start reads the stored win.
"$build/deadgaze" --headless --frames 900 --assets assets --data-dir "$tmp/data" --log "$tmp/run2.log" >/dev/null 2>&1
grep -q "Local save loaded" "$tmp/run2.log" || fail "the second start found no save"
echo "battle run: won with the pointer, Home from the result screen, back on the map with the win stored"
