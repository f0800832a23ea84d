#!/usr/bin/env bash
# Checks the README's samples against what the program prints. A sample is a fenced block right
# after a marker line "<!-- sample: console T -->" or "<!-- sample: log T -->": the program is run
# headless with its clock started at T (UTC), and the block's lines must stand in its console
# output or its "data.txt" as written, in order and without gaps; a line "..." stands for any
# number of lines left out. A block that does not start (end) with "..." starts (ends) where the
# output does. The log's time field is checked by its form only: the clock runs on during a run.
#   samples.sh BUILD README
set -euo pipefail
build=$(realpath "$1") readme=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

faketime=""
for p in /usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 /usr/lib/faketime/libfaketime.so.1; do
  [ -e "$p" ] && faketime=$p && break
done
[ -n "$faketime" ] || { echo "samples: libfaketime is not installed"; exit 1; }

# Every log line ends in the time of writing, HH:MM:SS; it is made the same everywhere.
without_time() { sed -E 's/ [0-9]{2}:[0-9]{2}:[0-9]{2}$/ HH:MM:SS/' "$1"; }

# Writes each sample's block to $work/sample-N with its kind and start time in $work/sample-N.what.
awk -v dir="$work" '
  /^<!-- sample: (console|log) [0-9]+ -->$/ { what = $3 " " $4; next }
  what != "" && /^```/ && !inside { inside = 1; n++; print what > (dir "/sample-" n ".what"); printf "" > (dir "/sample-" n); next }
  inside && /^```/ { inside = 0; what = ""; close(dir "/sample-" n); next }
  inside { print > (dir "/sample-" n) }
' "$readme"
ls "$work"/sample-*.what >/dev/null 2>&1 || { echo "samples: no sample found in $readme"; exit 1; }

status=0
for what in "$work"/sample-*.what; do
  sample=${what%.what}
  read -r kind start <"$what"
  run="$work/run-$start"
  if [ ! -d "$run" ]; then
    mkdir "$run"
    (cd "$run" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER TZ=UTC LD_PRELOAD="$faketime" \
      FAKETIME_FMT=%s FAKETIME="@$start" FAKETIME_DONT_FAKE_MONOTONIC=1 \
      "$build/terrivale" >console.txt 2>/dev/null </dev/null)
  fi
  if [ "$kind" = console ]; then
    cp "$run/console.txt" "$work/output"
  else
    if grep -vqE ' [0-9]{2}:[0-9]{2}:[0-9]{2}$' "$run/data.txt"; then
      echo "samples: a log line of the run started at $start has no time field"
      status=1
    fi
    without_time "$run/data.txt" >"$work/output"
    without_time "$sample" >"$sample.lines" && mv "$sample.lines" "$sample"
  fi
  # The sample's pieces between "..." lines, each found in the output after the one before.
  if ! awk -v samplefile="$sample" '
    BEGIN {
      while ((getline line < samplefile) > 0) sample[++s] = line
    }
    { out[++o] = $0 }
    END {
      at = 1
      for (i = 1; i <= s; ) {
        if (sample[i] == "...") { free = 1; i++; continue }
        j = i
        while (j <= s && sample[j] != "...") j++
        len = j - i
        found = 0
        # The last piece of a block that does not end with "..." ends where the output does.
        first = (j > s && free) ? o - len + 1 : at
        if (first < at) first = o + 1
        for (k = first; k + len - 1 <= o; k++) {
          same = 1
          for (m = 0; m < len; m++) if (out[k + m] != sample[i + m]) { same = 0; break }
          if (same) { found = 1; break }
          if (!free) break
        }
        if (!found) { print "  not found in order: " sample[i]; exit 1 }
        at = k + len
        free = 0
        i = j
      }
      if (sample[s] != "..." && at != o + 1) { print "  the output goes on after: " sample[s]; exit 1 }
    }' "$work/output"; then
    echo "samples: the README's $kind sample of the run started at $start does not match what it prints"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "samples: every README sample matches a run"
exit "$status"
