#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#  1. the whole suite (gcc) with its unit and window tests;
#  2. the libraries with AddressSanitizer + UndefinedBehaviorSanitizer (clang): the core,
#     the editor's model and the windows with their tests on the offscreen platform, the
#     effects in their plain (non-SSE2) forms, and each fuzz target replaying its seeds;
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

echo "== fuzz targets: every seed of fuzz/corpus replayed through its target"
# A replay gives the same answer on every run and machine; exploring with new random
# inputs is scripts/fuzz.sh's, and what it finds comes back here as a seed with its mend.
# The limits are those the exploration runs with: a seed that costs more fails here too.
# A failing target's whole log stays in build/asan/fuzz-logs/<target>.log; the seed it
# failed on and the error lines are printed with the log's end (libFuzzer says
# "Running: <seed>" before each seed and "Executed <seed>" after it).
fuzz_logs="$top/build/asan/fuzz-logs"
mkdir -p "$fuzz_logs"
fuzz_one() {
  local target=$1 name seeds log seed
  name=$(basename "$target")
  seeds="$top/fuzz/corpus/${name#fuzz_}"
  log="$fuzz_logs/$name.log"
  rm -f "$log"
  local files=()
  [ -d "$seeds" ] && mapfile -t files < <(find "$seeds" -type f | LC_ALL=C sort)
  if [ ${#files[@]} -eq 0 ]; then
    echo "fuzz target $name has no seeds in fuzz/corpus/${name#fuzz_}"; return 1
  fi
  "$target" -rss_limit_mb=2048 -malloc_limit_mb=1024 -timeout=120 "${files[@]}" >"$log" 2>&1 && { rm -f "$log"; return 0; }
  # The seed begun last and not ended; none when every seed ended (a leak is found at exit).
  seed=$(awk '/^Running: / { seed = substr($0, 10) } /^Executed / { seed = "" } END { print seed }' "$log")
  # Made whole before it is printed, so that the targets running beside do not cut into it.
  local report
  report=$(
    echo "---- fuzz target $name: the end of its log"
    tail -50 "$log"
    echo "---- fuzz target $name: the error lines"
    grep -E '^==[0-9]+== ?ERROR|^SUMMARY:|deadly signal|ALARM: working on the last Unit|out-of-memory|runtime error:|^ERROR:' "$log" | head -20 || true
    if [ -n "$seed" ]; then
      echo "fuzz target $name failed on the seed ${seed#"$top"/}"
    else
      echo "fuzz target $name failed after its last seed ended"
    fi
    echo "its whole log: ${log#"$top"/}"
  )
  printf '%s\n' "$report"
  return 1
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
echo "== tests that did not run, with their reasons"
# GoogleTest prints "<file>:<line>: Skipped", the reason, then "[  SKIPPED ] <test> (N ms)";
# CTest keeps every program's whole output in its LastTest.log.
skipped_in() {
  local log="$top/build/$1/Testing/Temporary/LastTest.log"
  [ -f "$log" ] || return 0
  awk -v build="$1" '
    / Skipped$/ { reason = ""; if ((getline line) > 0) reason = line; next }
    /^\[  SKIPPED \] .* \([0-9]+ ms\)$/ { print $4 "\t" (reason == "" ? "(no reason given)" : reason) "\t" build; reason = "" }
  ' "$log"
}
# The ThreadSanitizer run also leaves some out by name (scripts/tsan.sh lists them).
left_out() { [ -f "$top/build/tsan/left-out.txt" ] && cat "$top/build/tsan/left-out.txt" || true; }
skipped=$( { skipped_in test; skipped_in asan; skipped_in tsan; left_out; } | LC_ALL=C sort -u |
  awk -F'\t' '{ key = $1 ": " $2; if (key in builds) builds[key] = builds[key] ", " $3; else { order[++n] = key; builds[key] = $3 } }
    END { for (i = 1; i <= n; i++) print "  " order[i] " [" builds[order[i]] "]" }')
if [ -n "$skipped" ]; then printf '%s\n' "$skipped"; else echo "  none"; fi
echo "  (the ThreadSanitizer run takes only the programs labelled threads; the first build runs"
echo "   every test it leaves out by name)"
# Every step above stops the script on a failure, so reaching here means all passed:
# the count is the CTest entries of the three builds (a sharded program counts once per
# shard) and the fuzz targets.
echo "total: $(( ${suite_total:-0} + ${asan_total:-0} + fuzzed + ${tsan_total:-0} )) passed, 0 failed"
