#!/usr/bin/env bash
# Builds a target that must not compile and checks that the compiler refused it with the expected
# message at least COUNT times (once per refused use in its source).
#   expect_compile_error.sh CMAKE BUILD_DIR TARGET MESSAGE COUNT
set -uo pipefail
cmake=$1 build=$2 target=$3 message=$4 count=$5
if out=$("$cmake" --build "$build" --target "$target" 2>&1); then
  echo "$target compiled, but it must be refused with: $message"
  exit 1
fi
found=$(grep -c -F -- "$message" <<<"$out")
if [ "$found" -lt "$count" ]; then
  echo "$out"
  echo "$target was refused with \"$message\" $found times, expected $count"
  exit 1
fi
