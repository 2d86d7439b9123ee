#!/usr/bin/env bash
# Plays the pointer in the hospital battle headless: the right button captures the mouse and mouse motion turns
# the view onto the VR mode button, the pointer dwells there until the button clicks (stereo goes on, and touch
# look turns it off again in the battle), the view turns back, Escape releases the mouse, the fire button is
# held, and a double tap reloads under auto fire. The log must show each step, in this order (the dwell click exits and enters the
# button again in its own frame, so the exit comes before stereo goes off in the next one). Releasing the screen's
# fire button leaves auto fire off, so the double tap's first tap fires one shot by hand and the second reloads.
#   tests/pointer_run.sh [build folder, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
script="$tmp/input.json"
{
  printf '{"events": [{"frame": 400, "mouse": [640, 360]}, {"frame": 400, "press": "Mouse1"}, {"frame": 401, "release": "Mouse1"}'
  # 120 pixels to the left at a quarter degree a pixel: the view turns 30 degrees onto the button.
  for ((i = 1; i <= 20; i++)); do printf ', {"frame": %d, "mouse": [%d, 360]}' $((404 + i)) $((640 - 6 * i)); done
  # After the first dwell click, back to the middle.
  for ((i = 1; i <= 20; i++)); do printf ', {"frame": %d, "mouse": [%d, 360]}' $((540 + i)) $((520 + 6 * i)); done
  printf ', {"frame": 570, "press": "Escape"}, {"frame": 571, "release": "Escape"}'
  # Hold the screen's fire button (bottom right) until the clip is empty, then double-tap in the middle.
  printf ', {"frame": 575, "mouse": [1160, 120]}, {"frame": 576, "press": "Mouse0"}, {"frame": 680, "release": "Mouse0"}'
  printf ', {"frame": 690, "mouse": [640, 360]}'
  printf ', {"frame": 700, "press": "Mouse0"}, {"frame": 702, "release": "Mouse0"}'
  printf ', {"frame": 706, "press": "Mouse0"}, {"frame": 708, "release": "Mouse0"}'
  printf ']}\n'
} > "$script"
"$build/deadgaze" --headless --frames 800 --dt 0.0166667 --seed 42 --assets assets --data-dir "$tmp/data" \
  --log "$tmp/run.log" --input "$script" --dev-battle 1 >/dev/null 2>&1
steps=("Game state: GAME_STATE_ACTION_PHRASE" "Mouse captured" "Button MouseOver: VRModeButton"
       "Button Clicked: VRModeButton" "VR mode: ON" "Button MouseExit: VRModeButton" "Stereo drawing off"
       "Mouse released" "Fire held" "Fire released" "Double tap: reload" "Reload started: [0-7] of 8")
# The reload names the bullets left, which the hand-fired shot decides: shown as N.
events=$(grep -oE "$(IFS='|'; echo "${steps[*]}")" "$tmp/run.log" | sed -E 's/Reload started: [0-7] of 8/Reload started: N of 8/' |
  awk '!seen[$0]++' | tr '\n' ';')
echo "$events"
expected=$(printf '%s;' "${steps[@]}" | sed -E 's/\[0-7\]/N/')
if [[ "$events" != "$expected" ]]; then
  echo "pointer run: expected the steps in this order: $expected"
  grep -E "Game state|Mouse|Button|VR mode|Stereo|reload|error" "$tmp/run.log" | head -40
  exit 1
fi
if grep -q "\[error\]" "$tmp/run.log"; then echo "pointer run: the run logged errors"; grep "\[error\]" "$tmp/run.log" | head; exit 1; fi
echo "pointer run: turned, dwelt, clicked and reloaded"

# A windowed run under Xvfb: the view turned onto the button shows the reticle in the middle of the picture.
if ! command -v xvfb-run >/dev/null; then echo "pointer run: xvfb-run is missing (package xvfb)"; exit 1; fi
printf '{"events": [{"frame": 400, "press": "Mouse1"}, {"frame": 401, "release": "Mouse1"}, {"frame": 405, "head": [-30, 0]}]}\n' > "$tmp/turn.json"
LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" "$build/deadgaze" --assets assets --data-dir "$tmp/data2" \
  --window 960x540 --dt 0.0166667 --seed 42 --dev-battle 1 --input "$tmp/turn.json" --screenshot "$tmp/shot.png@440" \
  --log "$tmp/shot.log" >/dev/null 2>&1
grep -q "Button MouseOver: VRModeButton" "$tmp/shot.log" || { echo "pointer run: the windowed run never pointed at the button"; exit 1; }
tests/png_check.py "$tmp/shot.png" "at=0.5,0.5:near=240,40,40:tol=50" ||
  { echo "pointer run: the middle of the picture is not the red reticle"; exit 1; }
echo "pointer run: the reticle sits where the pointer points"
