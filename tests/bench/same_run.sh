#!/usr/bin/env bash
# Runs terrivale-bench with the fast paths and with the plain walks, side by side, and checks
# that both print the same console lines and write the same snapshot (its first line, the
# time of writing, aside). Usage: same_run.sh BENCH SEED GENERATIONS
set -euo pipefail
bench=$(realpath "$1") seed=$2 generations=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each run in a folder of its own: the program writes its log "data.txt" where it runs.
for way in fast plain; do
  mkdir "$work/$way"
  option=""
  [ "$way" = plain ] && option="--plain"
  (cd "$work/$way" && "$bench" --seed "$seed" --generations "$generations" $option --snapshot world.snapshot \
    >console.txt 2>figures.txt) &
done
status=0
wait -n || status=$?
wait -n || status=$?
if [ "$status" -ne 0 ]; then
  echo "a run failed"; cat "$work"/*/figures.txt; exit 1
fi
lines=$(wc -l <"$work/fast/console.txt")
if [ "$lines" -ne $((generations + 1)) ]; then
  echo "expected $((generations + 1)) console lines, got $lines"; exit 1
fi
if ! cmp "$work/fast/console.txt" "$work/plain/console.txt"; then
  diff "$work/fast/console.txt" "$work/plain/console.txt" | head -20; exit 1
fi
if ! cmp <(tail -n +2 "$work/fast/world.snapshot") <(tail -n +2 "$work/plain/world.snapshot"); then
  echo "the snapshots differ"; exit 1
fi
# Both ways count breeding's draws for the replay; a count missed on either way stops it.
for way in fast plain; do
  if grep -q "does not match" "$work/$way/figures.txt"; then
    echo "the $way walks' draw tally does not match their draws"; grep "does not match" "$work/$way/figures.txt"; exit 1
  fi
done
echo "seed $seed, $generations generations: the same console lines and the same snapshot"
# Side by side: seconds of feeding (its phase total) and of the whole process.
seconds() { awk -v what="$1" '$1 == what { for (i = 2; i <= NF; ++i) if ($i ~ /^[0-9.]+$/) { print $i; exit } }' "$2"; }
printf "%-10s %12s %12s %10s\n" "" "fast (s)" "plain (s)" "plain/fast"
for what in feeding process; do
  fast=$(seconds "$what" "$work/fast/figures.txt")
  plain=$(seconds "$what" "$work/plain/figures.txt")
  printf "%-10s %12s %12s %10s\n" "$what" "$fast" "$plain" "$(awk -v f="$fast" -v p="$plain" 'BEGIN { printf "%.0fx", p / f }')"
done
