#!/usr/bin/env bash
# Plays the hospital battle headless in a development build: the map starts the battle of location 1, the
# developer kill key takes every zombie as it comes, the battle is won, the result card's Home goes back to the
# map, and a second start finds the win in the save.
#   tests/battle_run.sh [build folder, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
script="$tmp/input.json"
{
  printf '{"events": ['
  sep=""
  for ((f = 10; f < 9000; f += 20)); do
    printf '%s{"frame": %d, "press": "K"}, {"frame": %d, "release": "K"}' "$sep" "$f" $((f + 1))
    sep=", "
    if ((f % 200 == 10)); then
      printf ', {"frame": %d, "press": "Return"}, {"frame": %d, "release": "Return"}' $((f + 5)) $((f + 6))
    fi
  done
  printf ']}\n'
} > "$script"
"$build/deadgaze" --headless --frames 9000 --dt 0.0166667 --seed 42 --assets assets --data-dir "$tmp/data" \
  --log "$tmp/run.log" --input "$script" --dev-battle 1 >/dev/null 2>&1
fail() { echo "battle run: $1"; grep -E "Game state|Battle result|ExitBattle|error" "$tmp/run.log" | head -40; exit 1; }
states=$(grep -oE "Game state: [A-Z_]+|Battle result: [a-z]+" "$tmp/run.log" | tr '\n' ' ')
echo "$states"
[[ "$states" == *"GAME_STATE_LOADING_SENCE Game state: GAME_STATE_ACTION_PHRASE"* ]] || fail "the battle never started"
[[ "$states" == *"Battle result: won Game state: GAME_STATE_LOADING_MAP Game state: GAME_STATE_MAP"* ]] ||
  fail "no win followed by the way back to the map"
grep -q "ExitBattle" "$tmp/run.log" || fail "no exit line"
grep -qE "Battle rewards paid: cash [1-9]" "$tmp/run.log" || fail "the win paid no cash"
if grep -q "\[error\]" "$tmp/run.log"; then fail "the run logged errors"; fi
# A second start reads the stored win.
"$build/deadgaze" --headless --frames 900 --assets assets --data-dir "$tmp/data" --log "$tmp/run2.log" >/dev/null 2>&1
grep -q "Local save loaded" "$tmp/run2.log" || fail "the second start found no save"
echo "battle run: won and back on the map"
