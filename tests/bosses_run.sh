#!/usr/bin/env bash
# Plays each boss's battle headless in a development build with a scripted player who only looks: the view
# turns onto a zombie's head ("aim") and the gun's own auto-fire shoots. Each line below is one boss: its map
# location, the log lines that must appear in order, and the result the battle must end with. No developer
# kill may be used and the run may log no error.
#   tests/bosses_run.sh [build folder, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echo '{"events": [{"frame": 200, "aim": true}]}' > "$tmp/aim.json"
status=0
# boss name, location, frames, then the patterns the log must hold in this order (| separates them).
boss() {
  local name=$1 location=$2 frames=$3 patterns=$4
  local log="$tmp/$name.log"
  "$build/deadgaze" --headless --frames "$frames" --dt 0.0166667 --seed 42 --assets assets \
    --data-dir "$tmp/data-$name" --log "$log" --input "$tmp/aim.json" --dev-battle "$location" >/dev/null 2>&1 || true
  local why=""
  grep -q "\[error\]" "$log" && why="the run logged errors"
  grep -qE "Developer kill|KillAllZombies" "$log" && why="a developer kill was used"
  # Each pattern must follow the one before it in the log.
  python3 - "$log" "$patterns" <<'PY' || true
import re, sys
lines = open(sys.argv[1]).read().splitlines()
at = 0
for pattern in sys.argv[2].split("|"):
    while at < len(lines) and not re.search(pattern, lines[at]):
        at += 1
    if at == len(lines):
        open(sys.argv[1] + ".missed", "w").write(pattern)
        sys.exit(1)
    at += 1
PY
  [[ -f "$log.missed" ]] && why=${why:-"the log missed: $(cat "$log.missed")"}
  if [[ -n "$why" ]]; then
    echo "bosses run: $name at location $location: $why"
    grep -E "Game state|Battle result|Rocky|Boss|Achievement|Scripted aim|error" "$log" | head -40
    status=1
  else
    echo "bosses run: $name at location $location: $(grep -oE "Battle result: [a-z]+" "$log" | head -1)"
  fi
}
# Each boss is counted (KillBoss) when it is finished off: the troll with its death fire, the others at their
# despawn 8 s after the death.
boss Rocky 5 9000 "Scripted aim on|GAME_STATE_ACTION_PHRASE|Rocky came out|Rocky threw a stone|Rocky: died|Battle result: won|Rocky: the death blast|Achievement count: type 2 = 1"
# The troll can be hurt only once it has come down its route to the player; the aim shoots the walkers meanwhile.
boss Troll 23 11500 "Scripted aim on|GAME_STATE_ACTION_PHRASE|Boss Troll came in|Boss Troll reached the player|Boss Troll staggered|Boss Troll died|Battle result: won|Achievement count: type 2 = 1"
# The butcher can be hurt only while it stands to throw (or charges): flasks from its attack positions, a stagger
# when its armour breaks, its death.
boss Butcher 25 9200 "Scripted aim on|GAME_STATE_ACTION_PHRASE|Boss Butcher came in|Boss Butcher threw a flask|Boss Butcher staggered|Boss Butcher died|Battle result: won|Achievement count: type 2 = 1"
exit $status
