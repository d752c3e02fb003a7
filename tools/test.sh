#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once in the normal build
# (warnings as errors) and once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

./tools/setup.sh
jobs=$(nproc)

# The folders are layers: nothing includes or links a later one.
./tools/check_layers.sh

cmake -S . -B build -G Ninja -DPINDLEWOOD_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPINDLEWOOD_SANITIZE=ON -DPINDLEWOOD_BENCH=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
