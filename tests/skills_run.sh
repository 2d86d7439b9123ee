#!/usr/bin/env bash
# Plays the hospital battle headless with the battle screen's skill buttons, the player's bullets and a grenade:
# the ice and fire skill buttons are tapped, the view turns onto a window and the fire button is tapped until the
# glass shatters, then (once zombies have come near) onto the fuel tank until it explodes and burns the zombies
# about it, G throws a grenade (the profile is given three first) and the move button takes the player to the
# second stand point. The log must show each of these. KEEP=<folder> keeps the run's files there.
#   tests/skills_run.sh [build folder, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
tmp=${KEEP:-$(mktemp -d)}
trap '[[ -n "${KEEP:-}" ]] || rm -rf "$tmp"' EXIT
# A first start makes the profile; it then holds three grenades, as a bought pack would leave it.
"$build/deadgaze" --headless --frames 60 --assets assets --data-dir "$tmp/data" --log "$tmp/first.log" >/dev/null 2>&1
python3 - "$tmp/data/prefs.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("update prefs set ivalue = 3 where key = 'grenadesCount'")
db.commit()
PY
# Buttons sit at the left edge (mouse positions from the bottom left): FIRE at y 450, ICE 390, BOLT 330, MOVE 270;
# the screen's fire button at the bottom right. Head turns are relative: yaw to the right, pitch downwards.
tap() { printf ', {"frame": %d, "mouse": [%d, %d]}, {"frame": %d, "press": "Mouse0"}, {"frame": %d, "release": "Mouse0"}' \
  "$1" "$2" "$3" $(($1 + 1)) $(($1 + 3)); }
# Shots by the screen's fire button (bottom right): one tap, one trigger pull.
shoot() { for ((k = 0; k < $2; k++)); do tap $(($1 + 20 * k)) 1160 120; done; }
{
  printf '{"events": [{"frame": 280, "mouse": [640, 360]}'
  tap 300 100 390                                   # ice
  tap 320 100 450                                   # fire
  printf ', {"frame": 420, "head": [-8.1, -1.8]}'   # the left window, 32 units ahead
  shoot 425 4
  printf ', {"frame": 1500, "head": [-8.9, 7.9]}'   # the fuel tank on the floor to the left, zombies about it
  shoot 1505 5
  printf ', {"frame": 1620, "head": [17, -6.1]}'    # back to the middle
  # The grenade's fuse is a second of wall-clock time, which headless frames may outrun: the run goes on long after.
  printf ', {"frame": 1640, "press": "G"}, {"frame": 1642, "release": "G"}'
  tap 1660 100 270                                  # move
  printf ']}\n'
} > "$tmp/input.json"
"$build/deadgaze" --headless --frames 2400 --dt 0.0166667 --seed 42 --assets assets --data-dir "$tmp/data" \
  --log "$tmp/run.log" --input "$tmp/input.json" --dev-battle 1 >/dev/null 2>&1
fail() {
  echo "skills run: $1"
  grep -E "Game state|Skill|skill|Grenade|window|Fuel|blast|stand|Blast|error" "$tmp/run.log" | head -40
  exit 1
}
grep -q "Game state: GAME_STATE_ACTION_PHRASE" "$tmp/run.log" || fail "the battle never started"
grep -q "Skill used: 2" "$tmp/run.log" || fail "the ice button used no skill"
grep -q "Skill used: 1" "$tmp/run.log" || fail "the fire button used no skill"
grep -q "Skill bullet launched" "$tmp/run.log" || fail "the fire skill launched no bullet"
grep -q "Grenade thrown; 2 left" "$tmp/run.log" || fail "G threw no grenade"
grep -q "Grenade blast reached" "$tmp/run.log" || fail "the grenade never burst"
grep -q "window was broken" "$tmp/run.log" || fail "the window did not break"
grep -q "Fuel tank exploded" "$tmp/run.log" || fail "the fuel tank did not explode"
blast=$(grep -oE "Fuel tank blast reached [0-9]+ zombies for [0-9]+ each" "$tmp/run.log" | head -1)
reached=$(echo "$blast" | awk '{print $5}')
damage=$(echo "$blast" | awk '{print $8}')
[[ -n "$reached" && "$reached" -gt 0 && "$damage" -gt 0 ]] || fail "the fuel tank's blast hurt no zombie"
grep -q "Player stands at stand point 0,1" "$tmp/run.log" || fail "the player never reached the second stand point"
if grep -q "\[error\]" "$tmp/run.log"; then fail "the run logged errors"; fi
echo "skills run: ice and fire skills, a grenade, a shattered window, the fuel tank's blast on $reached zombies ($damage each)," \
  "and the move to the second stand point"
