#!/usr/bin/env bash
# Plays the hospital battle headless in a development build with no input at all: the zombies walk up to the
# player, their hits take its hit points, the player dies and the battle is lost.
#   tests/battle_lost_run.sh [build folder, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$build/deadgaze" --headless --frames 12000 --dt 0.0166667 --seed 42 --assets assets --data-dir "$tmp/data" \
  --log "$tmp/run.log" --dev-battle 1 >/dev/null 2>&1
fail() { echo "battle lost run: $1"; grep -E "Game state|Battle result|Player dead|error" "$tmp/run.log" | head -40; exit 1; }
states=$(grep -oE "Game state: [A-Z_]+|Battle result: [a-z]+|Player dead" "$tmp/run.log" | tr '\n' ' ')
echo "$states"
[[ "$states" == *"GAME_STATE_LOADING_SENCE Game state: GAME_STATE_ACTION_PHRASE"* ]] || fail "the battle never started"
[[ "$states" == *"GAME_STATE_ACTION_PHRASE Player dead Battle result: lost"* ]] ||
  fail "the player did not die of the zombies' hits and lose the battle"
if grep -q "\[error\]" "$tmp/run.log"; then fail "the run logged errors"; fi
echo "battle lost run: the zombies reached the player and the battle was lost"
