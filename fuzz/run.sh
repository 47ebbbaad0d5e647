#!/usr/bin/env bash
# Runs the fuzz targets, each for SECONDS (default 5), one after the other:
#   fuzz/run.sh [SECONDS] [TARGET ...]        (targets: store particles skeleton atlas image_header picture_decode
#                                              script native; default all of them)
# Builds the `fuzz` preset first. Every target starts from its seed corpus in fuzz/corpus/NAME and
# its dictionary fuzz/dict/NAME.dict; what it learns goes to build/fuzz/corpus/NAME (the tree's
# seeds stay as they are). A crash, a sanitizer report or a leak stops the run with status 1 and
# leaves the input in build/fuzz/crashes/. The last line for each target gives its executions.
# FUZZ_JOBS=N runs N processes of each target at once (figures are added up); FUZZ_NO_BUILD=1
# skips the build.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-5}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(store particles skeleton atlas image_header picture_decode script native)
jobs="${FUZZ_JOBS:-1}"

if [ -z "${FUZZ_NO_BUILD:-}" ]; then   # set when several runs share one build
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz >/dev/null
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:abort_on_error=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

mkdir -p build/fuzz/crashes build/fuzz/logs
status=0
for name in "${targets[@]}"; do
  binary="build/fuzz/fuzz/fuzz_$name"
  [ -x "$binary" ] || { echo "fuzz: no target $name" >&2; exit 2; }
  mkdir -p "build/fuzz/corpus/$name"
  rm -f build/fuzz/logs/"$name".*.log   # an earlier run's, which may have had more processes
  pids=()
  for ((j = 0; j < jobs; j++)); do
    "$binary" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
      -dict="fuzz/dict/$name.dict" -artifact_prefix="build/fuzz/crashes/$name-" \
      "build/fuzz/corpus/$name" "fuzz/corpus/$name" >"build/fuzz/logs/$name.$j.log" 2>&1 &
    pids+=($!)
  done
  failed=0
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  runs=$(cat build/fuzz/logs/"$name".*.log | sed -n 's/^stat::number_of_executed_units: *//p' |
         awk '{s += $1} END {print s + 0}')
  if [ "$failed" -ne 0 ]; then
    echo "fuzz $name: FAILED after $runs executions (build/fuzz/logs/$name.*.log, build/fuzz/crashes/)"
    grep -h -m 3 -E "ERROR|runtime error|SUMMARY" build/fuzz/logs/"$name".*.log || true
    status=1
  else
    echo "fuzz $name: $runs executions in ${seconds} s x $jobs, no crash"
  fi
done
exit $status
