#!/usr/bin/env bash
# Looks for new faults in the readers of outside files with random inputs, time-boxed:
#   scripts/fuzz.sh                    every target, 60 seconds each
#   scripts/fuzz.sh png 600            one target (fuzz_png), ten minutes
#   ZANT_FUZZ_SEED=1234 scripts/fuzz.sh png 600    the same inputs as an earlier run
# Each target starts from its seeds in fuzz/corpus/<name>/ with the limits the test
# command replays them under, and prints the random seed it used. What it finds (a crash,
# a leak, an input too slow or too large) is kept in build/asan/fuzz-findings/; the
# inputs it learned from are kept in build/asan/fuzz-learned/<name>/. A finding becomes a
# seed in fuzz/corpus/<name>/ together with its mend, so the test command replays it on
# every run from then on.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
only=${1:-}
seconds=${2:-60}
"$top/scripts/install-deps.sh"
build="$top/build/asan"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DZANT_SANITIZE=ON -DZANT_FUZZ=ON -DZANT_PORTABLE_EFFECTS=ON >/dev/null
targets=()
if [ -n "$only" ]; then targets=("fuzz_${only#fuzz_}"); else
  for source in "$top"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$top/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
findings="$build/fuzz-findings"
mkdir -p "$findings"
failed=()
for name in "${targets[@]}"; do
  seed=${ZANT_FUZZ_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
  learned="$build/fuzz-learned/${name#fuzz_}"
  mkdir -p "$learned"
  echo "== $name for $seconds s, seed $seed"
  # The learned folder comes first: new inputs go there, never into the seeds.
  if ! "$build/fuzz/$name" -seed="$seed" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=1024 \
      -timeout=120 -print_final_stats=1 -artifact_prefix="$findings/$name-" "$learned" "$top/fuzz/corpus/${name#fuzz_}"; then
    failed+=("$name (seed $seed)")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "found something: ${failed[*]}; the inputs are in $findings"
  exit 1
fi
echo "nothing found"
