#!/usr/bin/env bash
# Makes docs/window.png, the README's picture of the window: the program on a private Xvfb
# display, its clock started at a fixed time so that the world is always the same one, stopped
# once its console has shown a given number of lines, and its client area taken (Xvfb has no
# window manager, so no frame).
#   scripts/screenshot.sh [LINES]   stop after that many console lines, 40 by default
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
lines="${1:-40}"
start=1650000000
"$root/scripts/install-deps.sh" screenshot
build="$root/build"
[ -e "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
cmake --build "$build" -j"$(nproc)" --target terrivale >&2

faketime=$(dpkg -L libfaketime | grep '/libfaketime.so.1$' | head -1)
work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

cd "$work"
TZ=UTC LD_PRELOAD="$faketime" FAKETIME_FMT=%s FAKETIME="@$start" FAKETIME_DONT_FAKE_MONOTONIC=1 \
  "$build/terrivale" >console.txt 2>/dev/null </dev/null &
program=$!
pids+=("$program")
for _ in $(seq 600); do
  [ "$(grep -c '^gen ' console.txt || true)" -ge "$lines" ] && break
  kill -0 "$program" 2>/dev/null || { echo "screenshot: the program ended before $lines lines"; exit 1; }
  sleep 0.05
done
# Stopped, the window holds still; a moment more lets the last frame reach the screen.
kill -STOP "$program"
sleep 0.5
xwd -silent -name Terrivale | convert xwd:- -strip -colors 64 "PNG8:$root/docs/window.png"
echo "screenshot: docs/window.png at: $(grep '^gen ' console.txt | tail -1)"
