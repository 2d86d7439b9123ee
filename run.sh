#!/usr/bin/env bash
# Builds a Release build (installing missing packages first) and plays.
set -euo pipefail
cd "$(dirname "$0")"
deps/install.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target deadgaze
exec build/release/deadgaze --assets assets "$@"
