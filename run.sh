#!/usr/bin/env bash
# Builds a Release build (installing missing packages first) and plays.
set -euo pipefail
cd "$(dirname "$0")"
deps/install.sh
source deps/build.sh
# shellcheck disable=SC2046 # the launcher arguments are two words
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release $(launcher_args) >/dev/null
# An optimising compile job takes up to a gigabyte.
build build/release "$(build_jobs 1000)" deadgaze
exec build/release/deadgaze --assets assets "$@"
