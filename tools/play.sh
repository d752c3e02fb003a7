#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it on the shipped data catalogue.
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/setup.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target pindlewood
exec ./build/app/pindlewood --data data "$@"
