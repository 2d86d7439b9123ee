#!/usr/bin/env bash
# The build helpers run.sh and test.sh share (deps/build.sh): jobs by cores and by available memory, and a
# compiler killed during the build reported as such.
set -euo pipefail
cd "$(dirname "$0")/.."
source deps/build.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "build script check: $1"; exit 1; }

nproc() { echo 15; }
meminfo() { printf 'MemTotal:       24000000 kB\nMemAvailable:   %s kB\n' "$1" > "$tmp/meminfo"; }
export DEADGAZE_MEMINFO="$tmp/meminfo"
# available kB, MB a job, jobs expected
while read -r avail per expected; do
  meminfo "$avail"
  got=$(build_jobs "$per")
  [[ "$got" == "$expected" ]] || fail "$avail kB available at $per MB a job gave $got jobs, not $expected"
done <<'CASES'
23000000 1300 15
6656000 1300 5
1000000 1300 1
0 1300 1
CASES
[[ "$(DEADGAZE_JOBS=3 build_jobs 1300)" == 3 ]] || fail "DEADGAZE_JOBS is not obeyed"

# A build whose compiler the kernel killed, and one that failed on its own.
cmake() { echo "g++: fatal error: Killed signal terminated program cc1plus"; return 1; }
if build "$tmp" 4 >/dev/null 2>"$tmp/err"; then fail "a failed build passed"; fi
grep -q "a compiler was killed, most likely because memory ran out with 4 jobs" "$tmp/err" ||
  fail "a killed compiler was not reported: $(cat "$tmp/err")"
cmake() { echo "foo.cpp:1:1: error: expected unqualified-id"; return 1; }
if build "$tmp" 4 >/dev/null 2>"$tmp/err"; then fail "a failed build passed"; fi
if grep -q "killed\|disk filled" "$tmp/err"; then fail "a plain compile error was reported as a killed compiler or a full disk"; fi
# A disk that filled up mid-build (the assembler's or the linker's own words).
cmake() { echo "/usr/bin/ld: final link failed: No space left on device"; return 1; }
if build "$tmp" 4 >/dev/null 2>"$tmp/err"; then fail "a build that ran out of disk passed"; fi
grep -q "the disk filled up ([0-9]* GB free now)" "$tmp/err" || fail "a full disk was not reported: $(cat "$tmp/err")"
[[ "$(free_disk_gb "$tmp")" =~ ^[0-9]+$ ]] || fail "free_disk_gb gave '$(free_disk_gb "$tmp")'"
echo "build script check: jobs follow cores and memory; a killed compiler and a full disk are reported"
