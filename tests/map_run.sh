#!/usr/bin/env bash
# A newcomer's first battle from the start, with the mouse alone and no developer start: the logos and the
# loading view pass, the map comes, a click on the hospital base (which the map has selected for a new player)
# starts its battle, the developer kill key of this build wins it, a tap on the result screen goes Home to
# the map, a drag turns the city table, and the profile holds the win, the locations it opened and the table's
# new angle. Then the same under Xvfb with a window: the map is drawn, and after the battle too.
#   tests/map_run.sh [build folder, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
script="$tmp/input.json"
# Mouse positions are window pixels from the bottom left of the 1280 x 720 headless screen.
{
  printf '{"events": [{"frame": 600, "mouse": [637, 290]}, {"frame": 601, "press": "Mouse0"}, {"frame": 602, "release": "Mouse0"}'
  for ((f = 800; f < 5000; f += 20)); do
    printf ', {"frame": %d, "press": "K"}, {"frame": %d, "release": "K"}' "$f" $((f + 1))
    # A tap in the top left corner, where no button is, leaves the result screen for Home.
    if ((f % 200 == 0)); then
      printf ', {"frame": %d, "mouse": [5, 715]}, {"frame": %d, "press": "Mouse0"}, {"frame": %d, "release": "Mouse0"}' \
        $((f + 5)) $((f + 5)) $((f + 7))
    fi
  done
  # Back on the map: a drag across the table's near edge turns the city.
  printf ', {"frame": 5200, "mouse": [300, 150]}, {"frame": 5201, "press": "Mouse0"}'
  for ((i = 1; i <= 20; i++)); do printf ', {"frame": %d, "mouse": [%d, 150]}' $((5201 + i)) $((300 + 15 * i)); done
  printf ', {"frame": 5222, "release": "Mouse0"}'
  printf ']}\n'
} > "$script"
"$build/deadgaze" --headless --frames 5500 --dt 0.0166667 --seed 42 --assets assets --data-dir "$tmp/data" \
  --log "$tmp/run.log" --input "$script" >/dev/null 2>&1
fail() { echo "map run: $1"; grep -E "Game state|Button|Battle result|Location|error" "$tmp/run.log" | head -40; exit 1; }
steps=("Scene loaded: Logo (0)" "Scene loaded: Splash (1)" "Game state: GAME_STATE_MAP" "Button Clicked: Hospital_Base"
       "Game state: GAME_STATE_ACTION_PHRASE" "Battle result: won" "Location 4 won" "Scene loaded: Map (2)" "Button MouseOver: cityBase")
patterns=()
for step in "${steps[@]}"; do patterns+=(-e "$step"); done
# The steps must come in this order; other lines may come between them.
next=0
while IFS= read -r line; do
  if ((next < ${#steps[@]})) && [[ "$line" == "${steps[next]}" ]]; then next=$((next + 1)); fi
done < <(grep -oF "${patterns[@]}" "$tmp/run.log")
((next == ${#steps[@]})) || fail "the step \"${steps[next]}\" did not come (after the ones before it)"
grep -q "\[error\]" "$tmp/run.log" && fail "the run logged errors"
python3 - "$tmp/data/prefs.sqlite" <<'PY' || fail "the profile does not hold the win"
import sqlite3, sys
values = dict(sqlite3.connect(sys.argv[1]).execute("select key, coalesce(svalue, fvalue, ivalue) from prefs"))
battles = [int(v) for v in str(values.get("BattleValues", "")).split("|") if v]
battles = dict(zip(battles[0::2], battles[1::2]))
angle = float(values.get("MapAngle", 0))
print(f"battle values {battles}, table angle {angle:.1f}")
if not battles.get(4, 0) > 0: sys.exit("location 4 is not won")
if not any(v == 0 for k, v in battles.items() if k != 4): sys.exit("no location was opened")
if abs(angle) < 1: sys.exit("the table did not turn")
PY
echo "map run: turned the city, won the hospital, back on the map with the next locations open"

# Windowed: the map as it first comes, and again after the battle.
if ! command -v xvfb-run >/dev/null; then echo "map run: xvfb-run is missing (package xvfb)"; exit 1; fi
shoot() { # FRAME PICTURE
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" "$build/deadgaze" --assets assets \
    --data-dir "$tmp/data-$1" --window 1280x720 --dt 0.0166667 --seed 42 --input "$script" --screenshot "$2@$1" \
    --log "$2.log" >/dev/null 2>&1
  [ -s "$2" ] || fail "no screenshot of frame $1"
}
shoot 560 "$tmp/map.png"
# The table fills the lower middle with many colours, the play button is red at the bottom right, the city label
# is at the top left.
tests/png_check.py "$tmp/map.png" "box=0.3,0.45,0.7,0.8:colours=24" "box=0.75,0.8,0.97,0.95:near=205,45,35:tol=50:min=0.3" ||
  fail "the map does not show its table and play button"
shoot 5150 "$tmp/map-after.png"
grep -q "Location 4 won" "$tmp/map-after.png.log" || fail "the windowed run did not win the battle"
tests/png_check.py "$tmp/map-after.png" "box=0.3,0.45,0.7,0.8:colours=24" || fail "the map after the battle is not drawn"
if [ -n "${DEADGAZE_KEEP_SHOTS:-}" ]; then cp "$tmp/map.png" "$tmp/map-after.png" "$DEADGAZE_KEEP_SHOTS"/; fi
echo "map run: the map is drawn before and after the battle"
