#!/usr/bin/env bash
# Plays the battle of one location in each of the eight battle places headless in a development build, with the
# scripted aim (the view turns itself onto the zombies' heads; the gun's own auto-fire shoots), and wants each of
# them won: the place loads, the battle starts, the player's shots land and every zombie of the timetable dies
# (in the rail yard and the lab, whose refills never end, the boss that closes the battle dies).
# The hospital and the first quarter's places are played with the starting pistol; the slum, the lab and the
# rail yard lie in the outer quarters, whose crowds a pistol cannot hold back, and are played with the other
# starting gun, the MP5, put in the first slot as a player does on the gun shelf.
#   tests/battle_places_run.sh [build folder, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echo '{"events": [{"frame": 200, "aim": true}]}' > "$tmp/aim.json"
# place:location:gun in the first slot:frames (about a tenth more than the win takes with seed 42: the hospital
# at frame 4400, the bridge 8200, the prison 6900, the street corner 6800, the subway 6600, the slum 7600, the
# lab and the rail yard 4800)
spots="Hospital:1:1:4900 Bridge:20:1:9000 Prison:21:1:7600 City_Corner:22:1:7500 Subway_Station:24:1:7300
       Slum:43:2:8400 Biolab:62:2:5300 RailRoad:101:2:5300"

# A new player's profile, written by the game itself on its way to the map, with `gun` in the first slot and
# the other starting gun in the second.
seed_profile() {
  local data=$1 gun=$2
  "$build/deadgaze" --headless --frames 900 --dt 0.0166667 --seed 42 --assets assets --data-dir "$data" \
    --log "$data.seed.log" >/dev/null 2>&1
  python3 - "$data/prefs.sqlite" "$gun" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
gun = int(sys.argv[2])
(inventory,) = db.execute("select svalue from prefs where key = 'inventory'").fetchone()
owned = [int(v) for v in inventory.split("|") if v][0::2]
if gun not in owned: sys.exit(f"a new player does not own gun {gun}: {inventory}")
other = next(g for g in owned if g != gun)
db.execute("update prefs set svalue = ? where key = 'equipedItems'", (f"0|{gun}|1|{other}|",))
db.commit()
PY
}

pids=()
for spot in $spots; do
  IFS=: read -r scene location gun frames <<< "$spot"
  (
    data="$tmp/data-$scene"
    [ "$gun" = 1 ] || seed_profile "$data" "$gun"
    "$build/deadgaze" --headless --frames "$frames" --dt 0.0166667 --seed 42 --assets assets --data-dir "$data" \
      --log "$tmp/$scene.log" --input "$tmp/aim.json" --dev-battle "$location" >/dev/null 2>&1
  ) &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done
status=0
for spot in $spots; do
  IFS=: read -r scene location gun frames <<< "$spot"
  log="$tmp/$scene.log"
  shots=$(grep -c "Shot resolved" "$log" || true)
  result=$(grep -oE "Battle result: [a-z]+" "$log" | head -1 | cut -d' ' -f3 || true)
  # The last frame a walker's line names before the result: about when the battle ended.
  ended=$(sed '/Battle result/q' "$log" | grep -oE "at frame [0-9]+" | tail -1 | cut -d' ' -f3 || true)
  problem=""
  grep -q "Scene loaded: $scene " "$log" || problem="the battle was not fought in its place"
  [ -n "$problem" ] || grep -q "Game state: GAME_STATE_ACTION_PHRASE" "$log" || problem="the battle never started"
  [ -n "$problem" ] || grep -q "Gun in hand: $gun," "$log" || problem="gun $gun was not in hand"
  [ -n "$problem" ] || [ "$shots" -ge 20 ] || problem="only $shots shots landed"
  [ -n "$problem" ] || [ "$result" = won ] || problem="the battle was ${result:-still going after $frames frames}, not won"
  [ -n "$problem" ] || ! grep -q "\[error\]" "$log" || problem="the run logged errors: $(grep -m1 '\[error\]' "$log")"
  if [ -n "$problem" ]; then
    echo "battle places run: $scene (location $location, gun $gun): $problem"; status=1
  else
    echo "battle places run: $scene (location $location, gun $gun): $shots shots, won by frame ${ended:-?} of $frames"
  fi
done
exit $status
