#!/usr/bin/env bash
# The program under an address-space cap, headless. Everything the fast walks need is reserved
# at start for the inn's capacity, so a cap too small for it ends the run at start with the
# program's memory message and exit code 1, before the first generation, instead of a run that
# goes on without it a thousand times slower. An ample cap changes nothing: the pinned run holds.
#   memory_cap.sh BUILD
# The caps are this machine's: 190000 KB lets the organisms and the grid be had but not the
# fast walks' memory (a build without the reservation crawled there: 32 generations in 15 s).
set -euo pipefail
build=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

start=$SECONDS
status=0
(ulimit -v 190000 && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 "$build/terrivale") \
  >console.txt 2>errors.txt </dev/null || status=$?
if [ "$status" -ne 1 ] || [ "$(cat console.txt)" != "error, not enough memory available" ]; then
  echo "under 190000 KB: exit code $status (1 expected), console:"; head -5 console.txt; cat errors.txt
  exit 1
fi
echo "under 190000 KB: the memory message and exit code 1 after $((SECONDS - start)) s"
if [ $((SECONDS - start)) -gt 20 ]; then echo "that is not at start"; exit 1; fi

(ulimit -v 300000 && exec "$here/../signature/check.sh" "$build" program-1650000000)
