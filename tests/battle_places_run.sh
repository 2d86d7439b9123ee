#!/usr/bin/env bash
# Plays the battle of one location in each battle place headless in a development build, with the scripted aim
# (the view turns itself onto the zombies' heads; the gun's own auto-fire shoots): the place loads, the battle
# starts, the player's shots land and the battle comes to its end. The street corner, the prison, the subway and
# the bridge are won with the starting pistol; the rail yard and the lab are endless places, played until the
# player falls; the slum's battle (in the third quarter) only has to end.
#   tests/battle_places_run.sh [build folder, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echo '{"events": [{"frame": 200, "aim": true}]}' > "$tmp/aim.json"
# place:location:result wanted (endless: no win, lost or still going at the end; any: whatever comes)
spots="Bridge:20:won Prison:21:won City_Corner:22:won Subway_Station:24:won Slum:43:any Biolab:62:endless RailRoad:101:endless"
pids=()
for spot in $spots; do
  IFS=: read -r scene location _ <<< "$spot"
  "$build/deadgaze" --headless --frames 9000 --dt 0.0166667 --seed 42 --assets assets --data-dir "$tmp/data-$scene" \
    --log "$tmp/$scene.log" --input "$tmp/aim.json" --dev-battle "$location" >/dev/null 2>&1 &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done
status=0
for spot in $spots; do
  IFS=: read -r scene location wanted <<< "$spot"
  log="$tmp/$scene.log"
  shots=$(grep -c "Shot resolved" "$log" || true)
  result=$(grep -oE "Battle result: [a-z]+" "$log" | head -1 | cut -d' ' -f3 || true)
  problem=""
  grep -q "Scene loaded: $scene " "$log" || problem="the battle was not fought in its place"
  [ -n "$problem" ] || grep -q "Game state: GAME_STATE_ACTION_PHRASE" "$log" || problem="the battle never started"
  [ -n "$problem" ] || [ "$shots" -ge 20 ] || problem="only $shots shots landed"
  if [ -z "$problem" ]; then
    case $wanted in
      won) [ "$result" = won ] || problem="the battle was ${result:-still going after 9000 frames}, not won";;
      endless) [ "$result" != won ] || problem="an endless battle was won";;
    esac
  fi
  [ -n "$problem" ] || ! grep -q "\[error\]" "$log" || problem="the run logged errors: $(grep -m1 '\[error\]' "$log")"
  if [ -n "$problem" ]; then
    echo "battle places run: $scene (location $location): $problem"; status=1
  else
    echo "battle places run: $scene (location $location): $shots shots, ${result:-still going after 9000 frames}"
  fi
done
exit $status
