#!/usr/bin/env bash
# Builds a Debug build with AddressSanitizer and UndefinedBehaviorSanitizer, then runs every test and check.
set -euo pipefail
cd "$(dirname "$0")"
deps/install.sh
source deps/build.sh
# The sanitizer build, the fuzzers' build and the compiler cache take about 12 GB together; say what is free first.
free_gb=$(free_disk_gb .)
echo "test.sh: ${free_gb:-?} GB free on the build's disk; a whole run takes about 12 GB"
if ((${free_gb:-0} < 12)); then
  echo "test.sh: warning: less than 12 GB free; the build may run out of disk (clear build/ or free some)" >&2
fi
# A sanitizer compile job takes up to 2.4 GB (the battle tests that build whole battles); most take about
# 1.3 GB. Planning for the largest keeps a build of them all at once from running out of memory.
jobs=$(build_jobs 2400)
# shellcheck disable=SC2046 # the launcher arguments are two words
cmake -S . -B build/debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDEADGAZE_SANITIZE=ON $(launcher_args) >/dev/null
build build/debug "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
(cd build/debug && ctest --output-on-failure -j "$jobs" --timeout 600) || status=1
# The battle screens' pictures need a whole battle played in a window (the longest check by far): it runs beside
# the other checks and its result is read at the end.
screens_log=$(mktemp)
tests/battle_screens_shot_check.sh build/debug >"$screens_log" 2>&1 &
screens_pid=$!
# The helmet shot off a Machinist, photographed in the air: headless runs find the frame of the break, then one
# windowed run photographs it; it too runs beside the other checks.
hat_log=$(mktemp)
tests/hat_flight_check.sh build/debug >"$hat_log" 2>&1 &
hat_pid=$!
for check in build/debug/tools/*_check; do
  [ -x "$check" ] || continue
  echo "== $(basename "$check")"
  # The table check also holds every effect template and sound the effect tables name to exist.
  if [ "$(basename "$check")" = config_check ]; then "$check" --effects assets || status=1; else "$check" assets || status=1; fi
done
echo "== deadgaze --headless --frames 300"
data=$(mktemp -d)
build/debug/deadgaze --headless --frames 300 --assets assets --data-dir "$data" --log "$data/run.log" || status=1
rm -rf "$data"
echo "== battle run"
tests/battle_run.sh build/debug || status=1
echo "== skills run" && { tests/skills_run.sh build/debug || status=1; }
echo "== battle lost run" && { tests/battle_lost_run.sh build/debug || status=1; }
echo "== battle places run" && { tests/battle_places_run.sh build/debug || status=1; }
echo "== walkers run" && { tests/walkers_run.sh build/debug || status=1; }
echo "== bosses run" && { tests/bosses_run.sh build/debug || status=1; }
echo "== kinds run" && { tests/kinds_run.sh build/debug || status=1; }
echo "== pointer run"
tests/pointer_run.sh build/debug || status=1
echo "== gun run"
tests/gun_run.sh build/debug || status=1
echo "== build script check"
tests/build_script_check.sh || status=1
if [ -x tests/screenshot_check.sh ]; then
  echo "== screenshot check"
  tests/screenshot_check.sh build/debug || status=1
fi
echo "== start screens check"
tests/start_screens_check.sh build/debug || status=1
echo "== map run"
tests/map_run.sh build/debug || status=1
if [ -x tests/hud_screenshot_check.sh ]; then
  echo "== hud screenshot check"
  tests/hud_screenshot_check.sh build/debug || status=1
fi
echo "== effects screenshot check"
tests/effects_screenshot_check.sh build/debug || status=1
echo "== battle effects check"
tests/battle_effects_check.sh build/debug || status=1
if [ -x tests/zombie_row_check.sh ]; then
  echo "== zombie row check"
  tests/zombie_row_check.sh build/debug || status=1
fi
echo "== kinds screenshot check"
tests/kinds_screenshot_check.sh build/debug || status=1
echo "== boss screenshot check"
tests/boss_screenshot_check.sh build/debug || status=1
echo "== fuzz"
# Every reader of outside input, fuzzed for a few seconds on its seed corpus plus fresh inputs (the build of its
# own, with clang, is the long part; fuzz/run_fuzzers.sh with more seconds is the long run, see the README).
# shellcheck disable=SC2046 # the launcher arguments are two words
if cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDEADGAZE_FUZZ=ON -DDEADGAZE_TESTS=OFF \
     -DDEADGAZE_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ $(launcher_args) >/dev/null &&
   build build/fuzz "$jobs" fuzzers; then
  FUZZ_PARALLEL=4 fuzz/run_fuzzers.sh build/fuzz 8 || status=1
else
  status=1
fi
echo "== battle screens screenshot check"
wait "$screens_pid" || status=1
cat "$screens_log"
echo "== hat flight check"
wait "$hat_pid" || status=1
cat "$hat_log"
exit $status
