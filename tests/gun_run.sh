#!/usr/bin/env bash
# Plays the hospital battle headless in a development build with auto fire and no hands on the trigger: the view
# is turned onto the walk of the zombies of the left door ("head" events), and the gun must fire on its own as
# their heads come down the line, spend its clip, reload the empty clip and hand every shot to the battle's shot
# resolution. A second run turns the view to the wall: nothing under the pointer, no shot.
#   tests/gun_run.sh [build folder, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
play() { # script, log
  "$build/deadgaze" --headless --frames 2600 --dt 0.0166667 --seed 42 --assets assets --data-dir "$tmp/data-$2" \
    --log "$tmp/$2.log" --input "$1" --dev-battle 1 >/dev/null 2>&1
}
fail() { echo "gun run: $1"; grep -E "Game state|Gun in hand|Shot resolved|Reload|error" "$tmp/$2.log" | head -30; exit 1; }

# The left door stands at (-8, 25) from the player: 17.7 degrees to the left of straight ahead.
printf '{"events": [{"frame": 300, "head": [-17.7, 0]}]}\n' > "$tmp/aim.json"
play "$tmp/aim.json" aim
grep -q "Game state: GAME_STATE_ACTION_PHRASE" "$tmp/aim.log" || fail "the battle never started" aim
grep -q "Gun in hand: 1, 8 in the clip" "$tmp/aim.log" || fail "no gun in hand" aim
shots=$(grep -c "Shot resolved" "$tmp/aim.log" || true)
((shots >= 9)) || fail "only $shots shots reached the shot resolution" aim
grep -q "Reload started: 0 of 8 in the clip" "$tmp/aim.log" || fail "the empty clip was not reloaded" aim
grep -q "Reloaded: 8 in the clip" "$tmp/aim.log" || fail "the reload never refilled the clip" aim
if grep -q "\[error\]" "$tmp/aim.log"; then fail "the run logged errors" aim; fi

printf '{"events": [{"frame": 300, "head": [120, 0]}]}\n' > "$tmp/away.json"
play "$tmp/away.json" away
grep -q "Game state: GAME_STATE_ACTION_PHRASE" "$tmp/away.log" || fail "the battle never started" away
if grep -q "Shot resolved" "$tmp/away.log"; then fail "the gun fired at the wall" away; fi
echo "gun run: $shots shots on its own, reloaded when empty; none at the wall"
