# Sourced by the screenshot checks of the test scenes: photographs a scene a development build's developer start
# opens alone, under Xvfb with Mesa's software GL, at 960 x 540.
#   dev_scene_shot <build folder> <scene> <frame> <picture> <log>
# Fails (exit 1) with the log's tail when no picture comes.
dev_scene_shot() {
  local build=$1 scene=$2 frame=$3 shot=$4 log=$5
  if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is missing (package xvfb)"; exit 1
  fi
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" \
    "$build/deadgaze" --assets assets --data-dir "$(dirname "$shot")/data" --window 960x540 --dt 0.0166667 \
    --seed 42 --screenshot "$shot@$frame" --log "$log" --dev-start "$scene" >/dev/null 2>&1 || true
  if [ ! -s "$shot" ]; then
    echo "$scene screenshot: no picture"; tail -20 "$log"; exit 1
  fi
}
