#!/usr/bin/env bash
# Builds the snapshot reader's fuzzer with clang into build-fuzz/, runs it once on each
# committed seed whole, then fuzzes from the seeds for a bounded time with inputs of up to 8 KB
# (a whole snapshot is 2 MB: mutating those would make a few dozen runs a second). Fails on any
# crash, leak, hang (an input taking over 10 s) or sanitizer report; the input that caused it
# is kept in build-fuzz/artifacts/.
#   fuzz/fuzz.sh [seconds]   run for that many seconds, 60 by default
#   fuzz/fuzz.sh --seeds     write fuzz/seeds/ again with the snapshot writer
# The corpus that a run grows stays in build-fuzz/corpus/, out of git.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
"$root/scripts/install-deps.sh" fuzz
cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

if [ "${1:-}" = "--seeds" ]; then
  made="$(mktemp -d)"
  "$build/make_seeds" "$made"
  for seed in "$made"/*; do gzip -9 -n -c "$seed" >"$root/fuzz/seeds/$(basename "$seed").gz"; done
  rm -rf "$made"
  exit 0
fi

seconds="${1:-60}"
# Seeds are stored compressed: each holds a grid of 540,000 values.
rm -rf "$build/seeds" "$build/artifacts"
mkdir -p "$build/seeds" "$build/corpus" "$build/artifacts"
for seed in "$root"/fuzz/seeds/*.gz; do gunzip -c "$seed" >"$build/seeds/$(basename "$seed" .gz)"; done

log="$build/fuzz.log"
status=0
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
SNAPSHOT_FUZZ_HEAP_GRID=1 "$build/snapshot_fuzzer" -timeout=10 -artifact_prefix="$build/artifacts/" "$build"/seeds/* >"$log" 2>&1 || status=$?
if [ "$status" -eq 0 ]; then
  "$build/snapshot_fuzzer" -max_total_time="$seconds" -max_len=8192 -timeout=10 -print_final_stats=1 \
    -dict="$root/fuzz/snapshot.dict" -artifact_prefix="$build/artifacts/" "$build/corpus" "$build/seeds" \
    >>"$log" 2>&1 || status=$?
fi
# Every report fails the run, also one that did not stop the fuzzer.
if [ "$status" -ne 0 ] || grep -qE '^SUMMARY: |runtime error:|ERROR: libFuzzer' "$log" || [ -n "$(ls -A "$build/artifacts")" ]; then
  tail -n 60 "$log"
  echo "fuzz: the snapshot reader failed (exit $status); inputs in $build/artifacts" >&2
  exit 1
fi
grep -E '^Done |^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log"
echo "fuzz: snapshot reader clean for ${seconds} s (log in $log)"
