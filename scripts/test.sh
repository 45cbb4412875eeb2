#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#  1. the whole suite (gcc) with its unit and window tests;
#  2. the libraries with AddressSanitizer + UndefinedBehaviorSanitizer (clang): the core,
#     the editor's model and the windows with their tests on the offscreen platform, the
#     effects in their plain (non-SSE2) forms, and each fuzz target for a few seconds on
#     its seed corpus;
#  3. beside step 2, the tests labelled "threads" with ThreadSanitizer (scripts/tsan.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== build and test the suite"
cmake -S "$top" -B "$top/build/test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZANT_BENCH=ON >/dev/null
cmake --build "$top/build/test" -j "$jobs"
# The ThreadSanitizer build and its tests run beside the tests and the sanitizer build
# below (they leave cores idle while their longest programs run); its output is shown at the end.
echo "== ThreadSanitizer build and the tests labelled threads (beside the next steps)"
tsan_log=$(mktemp)
ZANT_TSAN_JOBS=$(( jobs > 2 ? jobs / 2 : 1 )) setsid nice -n 5 bash "$top/scripts/tsan.sh" >"$tsan_log" 2>&1 &
tsan_pid=$!
# If a step below fails, the run beside it stops too (setsid made it a group of its own).
trap 'kill -- -"$tsan_pid" 2>/dev/null || true' EXIT

log=$(mktemp)
ctest --test-dir "$top/build/test" -j "$jobs" --output-on-failure | tee "$log"
suite_total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -1)

echo "== sanitizer build of the libraries and windows, their tests and the fuzz targets"
# The layer lists and windows hold raw pointers: they run under the sanitizers too. The
# effects' plain forms are built here, so code that runs on processors without SSE2 is
# tested as well (the first build tests the SSE2 forms).
CC=clang CXX=clang++ cmake -S "$top" -B "$top/build/asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DZANT_SANITIZE=ON -DZANT_FUZZ=ON -DZANT_PORTABLE_EFFECTS=ON >/dev/null
cmake --build "$top/build/asan" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$top/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$top/build/asan" -j "$jobs" --output-on-failure | tee "$log"
asan_total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -1)
rm -f "$log"

echo "== fuzz targets, a few seconds each on their seed corpus"
# Each target runs alone on one core for its seconds; several run side by side (at most
# four: each may take up to 2 GB).
fuzz_one() {
  local target=$1 name seeds work
  name=$(basename "$target")
  seeds="$top/fuzz/corpus/${name#fuzz_}"
  work=$(mktemp -d)
  [ -d "$seeds" ] && cp -r "$seeds"/. "$work"/
  # What a target finds (a crash, a slow or large input) goes to the build folder, not the
  # folder the script was started in.
  mkdir -p "$top/build/asan/fuzz-findings"
  if "$target" -max_total_time="${ZANT_FUZZ_SECONDS:-5}" -rss_limit_mb=2048 -malloc_limit_mb=1024 -print_final_stats=0 \
      -artifact_prefix="$top/build/asan/fuzz-findings/${name}-" "$work" 2>"$work.log"; then
    rm -rf "$work" "$work.log"
  else
    tail -50 "$work.log"; echo "fuzz target $name failed"; rm -rf "$work" "$work.log"; return 1
  fi
}
fuzz_jobs=$(( jobs < 4 ? jobs : 4 ))
fuzzed=0
for target in "$top"/build/asan/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] && fuzzed=$((fuzzed + 1))
done
# In a subshell of its own, so that its waits see only the fuzz targets, not the
# ThreadSanitizer run going on beside.
(
  running=0
  fuzz_failed=0
  for target in "$top"/build/asan/fuzz/fuzz_*; do
    [ -f "$target" ] && [ -x "$target" ] || continue
    if [ "$running" -ge "$fuzz_jobs" ]; then
      wait -n || fuzz_failed=1
      running=$((running - 1))
    fi
    fuzz_one "$target" &
    running=$((running + 1))
  done
  while [ "$running" -gt 0 ]; do
    wait -n || fuzz_failed=1
    running=$((running - 1))
  done
  [ "$fuzz_failed" -eq 0 ]
) || exit 1
echo "fuzz targets run: $fuzzed"

echo "== ThreadSanitizer: the tests labelled threads"
tsan_failed=0
wait "$tsan_pid" || tsan_failed=1
trap - EXIT
if [ "$tsan_failed" -ne 0 ]; then
  tail -150 "$tsan_log"; echo "ThreadSanitizer run failed"; rm -f "$tsan_log"; exit 1
fi
grep -E 'tests passed|tests failed|Total Test time' "$tsan_log" || true
tsan_total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$tsan_log" | tail -1)
rm -f "$tsan_log"
# Every step above stops the script on a failure, so reaching here means all passed:
# the count is the CTest entries of the three builds (a sharded program counts once per
# shard) and the fuzz targets.
echo "total: $(( ${suite_total:-0} + ${asan_total:-0} + fuzzed + ${tsan_total:-0} )) passed, 0 failed"
