#!/usr/bin/env bash
# Fuzzes the readers of outside data: builds every harness of tests/fuzz/ with clang's libFuzzer
# (under AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/, then fuzzes each for a
# given time, starting from its committed corpus and regression inputs. One harness runs at a
# time, on one core.
#
#   tools/fuzz.sh [--merge] [SECONDS] [HARNESS...]
#
# SECONDS per harness (default 60); HARNESS among reader catalogue level storage bodies record
# server_answer save_file purchases settings (default all). New inputs gather in build-fuzz/corpus/HARNESS/;
# --merge adds a small set of those that reach new code to tests/fuzz/corpus/HARNESS/, for
# committing. A harness that finds a fault stops with its input in build-fuzz/artifacts/HARNESS/:
# fix the fault, put the input into tests/fuzz/regressions/HARNESS/ and commit both; the normal
# test command replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."

merge=0
if [ "${1:-}" = "--merge" ]; then
  merge=1
  shift
fi
seconds=${1:-60}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: tools/fuzz.sh [--merge] [SECONDS] [HARNESS...]" >&2
  exit 2
fi
shift || true
all=(reader catalogue level storage bodies record server_answer save_file purchases settings)
harnesses=("${@:-${all[@]}}")
for harness in "${harnesses[@]}"; do
  if [[ ! " ${all[*]} " =~ " ${harness} " ]]; then
    echo "tools/fuzz.sh: no harness \"$harness\" (there are: ${all[*]})" >&2
    exit 2
  fi
done

./tools/setup.sh
jobs=$(( $(nproc) > 8 ? 8 : $(nproc) ))
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPINDLEWOOD_FUZZ=ON -DPINDLEWOOD_SANITIZE=ON -DPINDLEWOOD_BENCH=OFF >/dev/null
targets=()
for harness in "${harnesses[@]}"; do targets+=("pindlewood_fuzz_$harness"); done
cmake --build build-fuzz -j "$jobs" --target "${targets[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
status=0
for harness in "${harnesses[@]}"; do
  work=build-fuzz/corpus/$harness
  artifacts=build-fuzz/artifacts/$harness
  mkdir -p "$work" "$artifacts"
  # A harness without faults found so far has no regressions folder (libFuzzer stops at a
  # missing one).
  inputs=("$work" "tests/fuzz/corpus/$harness")
  if [ -d "tests/fuzz/regressions/$harness" ]; then inputs+=("tests/fuzz/regressions/$harness"); fi
  echo "== fuzzing $harness for ${seconds}s"
  if ! "build-fuzz/tests/fuzz/pindlewood_fuzz_$harness" -max_total_time="$seconds" -max_len=65536 \
      -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" "${inputs[@]}"; then
    echo "== $harness found a fault: its input is in $artifacts/" >&2
    status=1
    continue
  fi
  if [ "$merge" = 1 ]; then
    # A small set of inputs of up to 4 KB that reach the new code joins the committed corpus,
    # which the tests replay at every run.
    "build-fuzz/tests/fuzz/pindlewood_fuzz_$harness" -set_cover_merge=1 -max_len=4096 \
      "tests/fuzz/corpus/$harness" "$work"
  fi
done
exit "$status"
