# Sourced by the screenshot checks: photographs a run of a development build under Xvfb with Mesa's software GL,
# at 960 x 540.
#   dev_scene_shot <build folder> <scene> <frame> <picture> <log>
#       a scene the developer start opens alone
#   game_shot <build folder> <frame> <picture> <log> [more options of the game, such as --input FILE]
#       the game from its start, as a player plays it
# Each fails (exit 1) with the log's tail when no picture comes.
game_shot() {
  local build=$1 frame=$2 shot=$3 log=$4
  shift 4
  if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is missing (package xvfb)"; exit 1
  fi
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" \
    "$build/deadgaze" --assets assets --data-dir "$(dirname "$shot")/data-$(basename "$shot")" --window 960x540 \
    --dt 0.0166667 --seed 42 --screenshot "$shot@$frame" --log "$log" "$@" >/dev/null 2>&1 || true
  if [ ! -s "$shot" ]; then
    echo "$(basename "$shot") screenshot: no picture"; tail -20 "$log"; exit 1
  fi
}

dev_scene_shot() {
  game_shot "$1" "$3" "$4" "$5" --dev-start "$2"
}
