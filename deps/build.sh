# Sourced by run.sh and test.sh: how a build runs on this machine.
#   build_jobs MB      jobs to run at once: one a core, but no more than the available memory holds at MB each
#                      (DEADGAZE_JOBS overrides both)
#   launcher_args      the cmake arguments that put ccache in front of the compilers when it is installed
#   build TARGET...    cmake --build with those jobs; a compiler killed on the way, or a disk that filled up,
#                      is reported as such
#   free_disk_gb DIR   whole gigabytes free on DIR's disk

build_jobs() {
  if [ -n "${DEADGAZE_JOBS:-}" ]; then
    echo "$DEADGAZE_JOBS"
    return
  fi
  local per_job_mb=$1 cores avail_kb by_memory
  cores=$(nproc)
  avail_kb=$(awk '/^MemAvailable:/ {print $2}' "${DEADGAZE_MEMINFO:-/proc/meminfo}" 2>/dev/null || echo 0)
  by_memory=$((avail_kb / 1024 / per_job_mb))
  ((by_memory < 1)) && by_memory=1
  echo $((cores < by_memory ? cores : by_memory))
}

launcher_args() {
  # An empty launcher clears one that an earlier configure left in the cache, should ccache have gone since.
  local launcher=""
  command -v ccache >/dev/null 2>&1 && launcher=ccache
  echo "-DCMAKE_CXX_COMPILER_LAUNCHER=$launcher -DCMAKE_C_COMPILER_LAUNCHER=$launcher"
}

# build DIR JOBS [TARGET...]
build() {
  local dir=$1 jobs=$2 out status=0
  shift 2
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  out=$(mktemp)
  cmake --build "$dir" -j "$jobs" "${targets[@]}" 2>&1 | tee "$out" || status=$?
  if ((status != 0)) && grep -qE "Killed signal terminated program|terminated with signal 9" "$out"; then
    echo "build: a compiler was killed, most likely because memory ran out with $jobs jobs at once." >&2
    echo "build: run again with fewer, e.g. DEADGAZE_JOBS=$(((jobs + 1) / 2)) $0" >&2
  fi
  if ((status != 0)) && grep -q "No space left on device" "$out"; then
    echo "build: the disk filled up ($(free_disk_gb "$dir") GB free now); free some and run again" >&2
  fi
  rm -f "$out"
  return "$status"
}

free_disk_gb() {
  df -Pk "$1" 2>/dev/null | awk 'NR == 2 { print int($4 / 1048576) }'
}
