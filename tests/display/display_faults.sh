#!/usr/bin/env bash
# The program under a hostile display or process limits, end to end:
#   display_faults.sh PROGRAM CASE
# Cases:
#   display-lost        the X server is killed while the window is up: exit 1 within 2 s, the
#                       message, every console and log line whole, the log the console's twin
#   thread-limit        no simulation thread can be had (a process limit): its message, exit 1
#   address-cap-N       an address space of N KB with a display: the window shows and a close
#                       ends the run with 0, or the program says it has no window and exits 1
#   eight-bit-screen    an 8-bit screen: said on stderr, then the run of no display, unchanged
#   no-display          DISPLAY unset: the notice once on stderr, stdout as without it
#   silent-server       DISPLAY naming a server that does not answer: the same
# Window cases start Xvfb on a display number it picks itself, so they may run side by side.
set -uo pipefail
program=$(realpath "$1") case=$2
here=$(cd "$(dirname "$0")" && pwd)
pinned="$here/../signature/pinned"
work=$(mktemp -d)
server="" run=""
cleanup() {
  [ -n "$run" ] && kill -KILL "$run" 2>/dev/null
  [ -n "$server" ] && kill -KILL "$server" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

fail() { echo "$case: $*"; [ -s errors.txt ] && { echo "its stderr:"; head -20 errors.txt; }; exit 1; }

faketime_library() {
  local p
  for p in /usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1; do
    [ -e "$p" ] && { echo "$p"; return; }
  done
  fail "libfaketime is not installed"
}

# Starts Xvfb with a screen of the given depth and sets DISPLAY to it.
start_server() {
  command -v Xvfb >/dev/null || fail "Xvfb is not installed"
  Xvfb -displayfd 3 -screen 0 "1280x1024x$1" -nolisten tcp 3>display.txt 2>server.txt &
  server=$!
  disown "$server"
  for _ in $(seq 300); do
    [ -s display.txt ] && grep -q '^[0-9]*$' display.txt && break
    sleep 0.1
  done
  [ -s display.txt ] || fail "Xvfb gave no display number: $(cat server.txt)"
  export DISPLAY=":$(head -1 display.txt)"
}

# Waits up to $1 seconds for the started run to end; sets status, or fails on a hang.
await_end() {
  local deadline=$((SECONDS + $1))
  while kill -0 "$run" 2>/dev/null; do
    [ $SECONDS -ge $deadline ] && fail "still running $1 s later (a hang)"
    sleep 0.05
  done
  wait "$run"
  status=$?
  run=""
}

# Waits until the console holds at least $1 statistics lines.
await_lines() {
  for _ in $(seq 600); do
    [ "$(grep -c '^gen ' console.txt 2>/dev/null)" -ge "$1" ] && return
    kill -0 "$run" 2>/dev/null || fail "ended before $1 lines (exit $(wait "$run"; echo $?))"
    sleep 0.05
  done
  fail "fewer than $1 lines after 30 s"
}

# Every console line a statistics line or the inn's message, ending in a newline; every log
# line whole, and one log line for each statistics line.
expect_whole_lines() {
  [ -s console.txt ] || fail "no console lines"
  [ "$(tail -c1 console.txt | od -An -c | tr -d ' ')" = '\n' ] || fail "the console ends in a cut line"
  local count='[0-9]+ +[0-9]+ +[0-9]+'
  grep -Evq "^(gen [0-9]+  carn $count  herb $count  plant $count|no (plants|herbivores|carnivores) left at the inn)$" \
    console.txt && fail "a console line is not whole: $(grep -Ev '^(gen |no )' console.txt | head -1)"
  [ "$(tail -c1 data.txt | od -An -c | tr -d ' ')" = '\n' ] || fail "the log ends in a cut line"
  grep -Evq "^[0-9]+  $count   $count   $count   [0-9]{2}:[0-9]{2}:[0-9]{2}$" data.txt &&
    fail "a log line is not whole: $(grep -Ev ':[0-9]{2}$' data.txt | head -1)"
  local console log
  console=$(grep -c '^gen ' console.txt) log=$(wc -l <data.txt)
  [ "$console" -eq "$log" ] || fail "$console statistics lines but $log log lines"
  cmp -s <(grep '^gen ' console.txt | awk '{ gsub(/[a-z]+/, ""); $1 = $1; print }') \
         <(sed -E 's/ +[0-9:]{8}$//' data.txt | awk '{ $1 = $1; print }') || fail "the log lines are not the console's twins"
}

# A headless run at a fixed start time against its pinned console lines and log, with the
# given first line of stderr and nothing else there.
expect_headless_run() {
  local notice=$1
  TZ=UTC LD_PRELOAD="$(faketime_library)" FAKETIME_FMT=%s FAKETIME=@1650000000 FAKETIME_DONT_FAKE_MONOTONIC=1 \
    timeout -s KILL 120 "$program" >console.txt 2>errors.txt </dev/null
  status=$?
  [ $status -eq 0 ] || fail "exit code $status, not 0"
  cmp -s console.txt <(gunzip -c "$pinned/program-1650000000.console.txt.gz") ||
    fail "the console differs from the run without a display"
  cmp -s <(sed -E 's/ +[0-9]{2}:[0-9]{2}:[0-9]{2}$//' data.txt) <(gunzip -c "$pinned/program-1650000000.log.txt.gz") ||
    fail "the log differs from the run without a display"
  [ "$(cat errors.txt)" = "$notice" ] || fail "stderr is not just \"$notice\""
  echo "$case: \"$notice\" on stderr, then the run of no display, $(wc -l <console.txt) console lines as pinned"
}

case "$case" in
  display-lost)
    start_server 24
    "$program" >console.txt 2>errors.txt </dev/null &
    run=$!
    await_lines 5
    sleep 0.5
    kill -KILL "$server"
    lost=$(date +%s%N)
    await_end 10
    took=$((($(date +%s%N) - lost) / 1000000))
    [ $status -eq 1 ] || fail "exit code $status, not 1"
    grep -qx "error, the display was lost" errors.txt || fail "no message of the lost display"
    grep -q "Sanitizer" errors.txt && fail "a sanitizer report"
    [ $took -le 2000 ] || fail "ended $took ms after the server went"
    expect_whole_lines
    echo "$case: exit 1, the message, $(grep -c '^gen ' console.txt) whole lines and their twins, ended in $took ms"
    ;;
  thread-limit)
    # Root is exempt from process limits: the run gets a user of its own with at most one
    # process, itself, so its first thread cannot be had.
    command -v setpriv >/dev/null || fail "setpriv is not installed"
    user=$(id -u) runner=()
    if [ "$user" -eq 0 ]; then
      chmod 777 "$work"
      runner=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    fi
    env -u DISPLAY -u WAYLAND_DISPLAY timeout -s KILL 60 "${runner[@]}" \
      bash -c 'ulimit -u 1 && exec "$0"' "$program" >console.txt 2>errors.txt </dev/null
    status=$?
    [ $status -eq 1 ] || fail "exit code $status, not 1"
    grep -qx "error, the simulation thread could not be started" console.txt || fail "no message of the thread"
    echo "$case: exit 1 with \"$(tail -1 console.txt)\""
    ;;
  address-cap-*)
    cap=${case#address-cap-}
    start_server 24
    (ulimit -v "$cap" && exec "$program") >console.txt 2>errors.txt </dev/null &
    run=$!
    for _ in $(seq 200); do
      kill -0 "$run" 2>/dev/null || break
      [ "$(grep -c '^gen ' console.txt)" -ge 3 ] && break
      sleep 0.05
    done
    if kill -0 "$run" 2>/dev/null; then
      # The window is up: a termination signal is a close, which ends the run with 0.
      kill -TERM "$run"
      await_end 10
      [ $status -eq 0 ] || fail "exit code $status after a close, not 0"
      expect_whole_lines
      echo "$case: the window ran, $(grep -c '^gen ' console.txt) lines, a close ended it with 0"
    else
      await_end 1
      [ $status -eq 1 ] || fail "ended by itself with exit code $status, not 1"
      message=$(grep -v '^gen ' console.txt | tail -1)
      [ -n "$message" ] || message=$(tail -1 errors.txt)
      grep -Eq "^error, (the window could not be created|not enough memory available)$" <(echo "$message") ||
        fail "ended with 1 but said \"$message\""
      echo "$case: no window could be had: exit 1 with \"$message\""
    fi
    ;;
  eight-bit-screen)
    start_server 8
    expect_headless_run "the display cannot show the organisms' colours: running without a window"
    ;;
  no-display)
    unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
    expect_headless_run "no display: running without a window"
    ;;
  silent-server)
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER
    # A display number with no server: its socket does not exist.
    number=900
    while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
    export DISPLAY=":$number"
    expect_headless_run "no display: running without a window"
    ;;
  *)
    fail "no such case"
    ;;
esac
