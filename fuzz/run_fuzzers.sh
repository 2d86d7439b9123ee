#!/usr/bin/env bash
# Runs the fuzz targets of a fuzz build for a bounded time each, on their committed seed corpus plus the fresh
# inputs they find, and fails on any finding (a crash, a sanitizer report, a leak, a hang, running out of memory).
#   fuzz/run_fuzzers.sh BUILD_DIR SECONDS [TARGET...]      (every target when none is named)
# FUZZ_PARALLEL (default 4) is how many run at once. Each writes its log, the inputs it found and any input that
# showed a fault under FUZZ_OUT (default a temporary folder, kept when something was found); the committed corpus
# is only read. The summary gives each target's executions and its coverage (edges, features) at the end.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if (($# < 2)); then
  echo "usage: $0 BUILD_DIR SECONDS [TARGET...]" >&2
  exit 2
fi
build=$1
seconds=$2
shift 2
parallel=${FUZZ_PARALLEL:-4}
out=${FUZZ_OUT:-$(mktemp -d /tmp/deadgaze-fuzz.XXXXXX)}
mkdir -p "$out"

declare -A max_len
while read -r name size; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  max_len[$name]=$size
done <"$here/max_len.txt"

targets=("$@")
if ((${#targets[@]} == 0)); then
  for bin in "$build"/fuzz/*_fuzz; do [ -x "$bin" ] && targets+=("$(basename "$bin")"); done
fi
if ((${#targets[@]} == 0)); then
  echo "run_fuzzers: no fuzz targets under $build/fuzz (configure with -DDEADGAZE_FUZZ=ON and build 'fuzzers')" >&2
  exit 2
fi

# Leaks count as findings; a sanitizer report stops the run with the input that showed it.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_one() {
  local t=$1 bin="$build/fuzz/$1" len=${max_len[$1]:-4096}
  mkdir -p "$out/$t/found" "$out/$t/faults"
  # -timeout: one input running 10 s is a hang. The found inputs go first, so the seed folder is never written.
  "$bin" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len="$len" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$out/$t/faults/" "$out/$t/found" "$here/corpus/$t" >"$out/$t/log" 2>&1
  echo $? >"$out/$t/rc"
}

running=0
for t in "${targets[@]}"; do
  if [ ! -x "$build/fuzz/$t" ]; then
    echo "run_fuzzers: no target $t in $build/fuzz" >&2
    echo 2 >"$out/$t.missing"
    continue
  fi
  run_one "$t" &
  running=$((running + 1))
  if ((running >= parallel)); then
    wait -n
    running=$((running - 1))
  fi
done
wait

status=0
printf '%-20s %8s %12s %8s %8s  %s\n' target seconds executions edges features result
for t in "${targets[@]}"; do
  if [ -e "$out/$t.missing" ]; then
    status=1
    continue
  fi
  log="$out/$t/log"
  rc=$(cat "$out/$t/rc")
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
  edges=$(echo "$cov" | awk '{print $2}')
  features=$(echo "$cov" | awk '{print $4}')
  result=clean
  if [ "$rc" != 0 ]; then
    result="FAILED (exit $rc): $(grep -m1 -E 'ERROR: |runtime error|==ERROR|leak|timeout|out-of-memory' "$log" | cut -c1-100)"
    status=1
  fi
  printf '%-20s %8s %12s %8s %8s  %s\n' "$t" "$seconds" "${runs:-?}" "${edges:-?}" "${features:-?}" "$result"
done
if ((status != 0)); then
  echo "run_fuzzers: findings kept in $out (each target's log and the inputs in <target>/faults/)" >&2
elif [ -z "${FUZZ_OUT:-}" ]; then
  rm -rf "$out"
fi
exit $status
