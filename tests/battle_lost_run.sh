#!/usr/bin/env bash
# Plays the hospital battle headless as a new player reaches it, with the pointer alone: the logos, the map, one
# click on the hospital base; then nobody aims, the zombies walk up to the player, their hits take its hit points,
# the player dies and the battle is lost; the result screen's lose view comes, a tap retries, and the same battle
# starts again.
#   tests/battle_lost_run.sh [build folder, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Window pixels from the bottom left of the 1280 x 720 screen: the map's hospital base, then taps in the top left
# corner, where no button is.
{
  printf '{"events": [{"frame": 600, "mouse": [637, 290]}, {"frame": 601, "press": "Mouse0"}'
  printf ', {"frame": 602, "release": "Mouse0"}, {"frame": 700, "mouse": [5, 715]}'
  for ((f = 2000; f < 11000; f += 100)); do
    printf ', {"frame": %d, "press": "Mouse0"}, {"frame": %d, "release": "Mouse0"}' "$f" $((f + 2))
  done
  printf ']}\n'
} > "$tmp/input.json"
"$build/deadgaze" --headless --frames 11000 --dt 0.0166667 --seed 42 --assets assets --data-dir "$tmp/data" \
  --log "$tmp/run.log" --input "$tmp/input.json" >/dev/null 2>&1
fail() { echo "battle lost run: $1"; grep -E "Game state|Battle result|Player dead|error" "$tmp/run.log" | head -40; exit 1; }
states=$(grep -oE "Game state: [A-Z_]+|Battle result: [a-z]+|Player dead" "$tmp/run.log" | tr '\n' ' ')
echo "$states"
[[ "$states" == *"GAME_STATE_LOADING_SENCE Game state: GAME_STATE_ACTION_PHRASE"* ]] || fail "the battle never started"
[[ "$states" == *"GAME_STATE_ACTION_PHRASE Player dead Battle result: lost"* ]] ||
  fail "the player did not die of the zombies' hits and lose the battle"
[[ "$states" == *"Battle result: lost Game state: GAME_STATE_LOADING_SENCE Game state: GAME_STATE_ACTION_PHRASE"* ]] ||
  fail "the lose view's tap did not play the battle again"
[ "$(grep -c "Scene loaded: Hospital" "$tmp/run.log")" = 2 ] || fail "the retry did not load the hospital again"
if grep -q "\[error\]" "$tmp/run.log"; then fail "the run logged errors"; fi
echo "battle lost run: the zombies reached the player, the battle was lost, and a tap on the result screen retried it"
