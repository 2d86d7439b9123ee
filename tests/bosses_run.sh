#!/usr/bin/env bash
# Plays each boss's battle headless in a development build with the scripted aim (the view turns itself onto the
# zombies' heads; the gun's own auto-fire shoots): the battle must be won, and won by the boss's death.
#   tests/bosses_run.sh [build folder, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echo '{"events": [{"frame": 200, "aim": true}]}' > "$tmp/aim.json"
# One line per boss: its name in the log, the place its battle is fought in, the location that brings it.
bosses=(
  "Troll:Prison:23"
  "Butcher:City_Corner:25"
)
pids=()
for spec in "${bosses[@]}"; do
  IFS=: read -r boss scene location <<< "$spec"
  "$build/deadgaze" --headless --frames 12000 --dt 0.0166667 --seed 42 --assets assets --data-dir "$tmp/data-$boss" \
    --log "$tmp/$boss.log" --input "$tmp/aim.json" --dev-battle "$location" >/dev/null 2>&1 &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done
status=0
for spec in "${bosses[@]}"; do
  IFS=: read -r boss scene location <<< "$spec"
  log="$tmp/$boss.log"
  result=$(grep -oE "Battle result: [a-z]+" "$log" | head -1 | cut -d' ' -f3 || true)
  problem=""
  grep -q "Scene loaded: $scene " "$log" || problem="the battle was not fought in $scene"
  [ -n "$problem" ] || grep -q "Boss $boss came in" "$log" || problem="the $boss never came"
  [ -n "$problem" ] || grep -q "Boss $boss died" "$log" || problem="the $boss did not die"
  [ -n "$problem" ] || [ "$result" = won ] || problem="the battle was ${result:-still going after 12000 frames}, not won"
  [ -n "$problem" ] || ! grep -q "\[error\]" "$log" || problem="the run logged errors: $(grep -m1 '\[error\]' "$log")"
  if [ -n "$problem" ]; then
    echo "bosses run: $boss (location $location): $problem"; status=1
  else
    echo "bosses run: $boss (location $location): won, $(grep -m1 "Boss $boss died" "$log")"
  fi
done
exit $status
