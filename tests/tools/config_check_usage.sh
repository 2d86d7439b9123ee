#!/usr/bin/env bash
# config_check's command line: --help prints the usage and succeeds; a folder that is not an asset root, or a
# second argument, prints the usage on the error stream and fails with code 2 before loading anything.
#   tests/tools/config_check_usage.sh <config_check binary>
set -uo pipefail
tool=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "config_check usage: $1"; exit 1; }

out=$("$tool" --help 2>/dev/null); rc=$?
[[ $rc -eq 0 && "$out" == usage:\ config_check* ]] || fail "--help gave code $rc and '$out'"

for args in "$tmp" "$tmp/missing" "assets extra"; do
  # shellcheck disable=SC2086
  err=$("$tool" $args 2>&1 >/dev/null); rc=$?
  [[ $rc -eq 2 ]] || fail "'$args' gave code $rc"
  [[ "$err" == *"usage: config_check"* ]] || fail "'$args' printed no usage: $err"
  [[ "$err" != *"Load Config"* ]] || fail "'$args' loaded tables"
done
echo "config_check usage: ok"
