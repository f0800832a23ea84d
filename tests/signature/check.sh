#!/usr/bin/env bash
# The signature of whole runs: what they print, compared with what was pinned from a build
# whose output had been checked line by line. A change that alters any of it must say so.
#   check.sh BUILD CASE            run one case and compare it with its pinned files
#   check.sh BUILD CASE --update   run it and pin what it prints now (a deliberate change)
# Cases: program-T (the program headless, its clock started at T), bench-seed-S-N (the
# benchmark, seed S, at most N generations, fast paths), plain-seed-S-N (the benchmark with the
# plain walks for N generations, checked against the first lines pinned for bench-seed-S-*:
# both ways must give one run, and the plain walks cannot afford a whole run).
set -euo pipefail
build=$(realpath "$1") case=$2 mode=${3:-check}
here=$(cd "$(dirname "$0")" && pwd)
pinned="$here/pinned"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

faketime_library() {
  local p
  for p in /usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1; do
    [ -e "$p" ] && { echo "$p"; return; }
  done
  echo "libfaketime is not installed" >&2
  exit 1
}

# The log without its last field, the local time of writing.
log_without_time() { sed -E 's/ +[0-9]{2}:[0-9]{2}:[0-9]{2}$//' data.txt; }
# A snapshot's first line is the time of writing.
snapshot_digest() { tail -n +2 "$1" | sha256sum | cut -d' ' -f1; }

name=$case
case "$case" in
  program-*)
    start=${case#program-}
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TZ=UTC LD_PRELOAD="$(faketime_library)" \
      FAKETIME_FMT=%s FAKETIME="@$start" FAKETIME_DONT_FAKE_MONOTONIC=1 \
      "$build/terrivale" >console.txt 2>errors.txt </dev/null
    log_without_time >log.txt
    files=(console.txt log.txt)
    ;;
  bench-seed-*)
    IFS=- read -r _ _ seed generations <<<"$case"
    "$build/terrivale-bench" --seed "$seed" --generations "$generations" --snapshot world.snapshot \
      >console.txt 2>errors.txt
    log_without_time >log.txt
    snapshot_digest world.snapshot >snapshot.sha256
    files=(console.txt log.txt snapshot.sha256)
    ;;
  plain-seed-*)
    IFS=- read -r _ _ seed generations <<<"$case"
    "$build/terrivale-bench" --seed "$seed" --generations "$generations" --plain >console.txt 2>errors.txt
    log_without_time >log.txt
    fast=$(cd "$pinned" && ls bench-seed-"$seed"-*.console.txt.gz | head -1)
    [ -n "$fast" ] || { echo "$case: no fast run of seed $seed is pinned"; exit 1; }
    status=0
    for f in console.txt log.txt; do
      if ! cmp -s "$f" <(gunzip -c "$pinned/${fast%.console.txt.gz}.$f.gz" | head -n $((generations + 1))); then
        echo "$case: $f differs from the first $((generations + 1)) lines of ${fast%.console.txt.gz}'s"
        status=1
      fi
    done
    [ "$status" -eq 0 ] && echo "$case: $(wc -l <console.txt) console lines as pinned for the fast paths"
    exit "$status"
    ;;
  *)
    echo "check.sh: no case $case" >&2
    exit 2
    ;;
esac

if [ "$mode" = --update ]; then
  mkdir -p "$pinned"
  for f in "${files[@]}"; do
    if [ "${f##*.}" = sha256 ]; then cp "$f" "$pinned/$name.$f"; else gzip -9n <"$f" >"$pinned/$name.$f.gz"; fi
  done
  echo "$case: pinned $(wc -l <console.txt) console lines"
  exit 0
fi

status=0
for f in "${files[@]}"; do
  if [ "${f##*.}" = sha256 ]; then
    expected="$pinned/$name.$f"
    [ -e "$expected" ] || { echo "$case: nothing pinned at $expected"; exit 1; }
    cmp -s "$f" "$expected" || { echo "$case: $f differs from the pinned one"; status=1; }
  else
    expected="$pinned/$name.$f.gz"
    [ -e "$expected" ] || { echo "$case: nothing pinned at $expected"; exit 1; }
    if ! cmp -s "$f" <(gunzip -c "$expected"); then
      echo "$case: $f differs from the pinned one (- pinned, + now):"
      diff <(gunzip -c "$expected") "$f" | head -20 || true
      status=1
    fi
  fi
done
[ "$status" -eq 0 ] && echo "$case: $(wc -l <console.txt) console lines as pinned"
exit "$status"
