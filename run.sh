#!/usr/bin/env bash
# Builds Terrivale and runs it in the current directory (where "data.txt" is written).
# Standard output is the program's alone: installing and building report on standard error,
# and a build with nothing to do says nothing.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$here/build"
"$here/scripts/install-deps.sh" run

# Passes the build's lines on as they come, except those of a build that does nothing: lines
# that only say a target is up to date wait until some line shows work, and are dropped if none does.
show_work() {
  local line worked=0 held=()
  while IFS= read -r line; do
    if [ "$worked" -eq 0 ]; then
      if [[ "$line" =~ Built\ target|no\ work\ to\ do ]]; then
        held+=("$line")
        continue
      fi
      worked=1
      [ ${#held[@]} -eq 0 ] || printf '%s\n' "${held[@]}"
    fi
    printf '%s\n' "$line"
  done
}

# Configured once; later builds configure again by themselves when a CMakeLists.txt changes.
[ -e "$build/CMakeCache.txt" ] || cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
cmake --build "$build" -j"$(nproc)" --target terrivale 2>&1 | show_work >&2
exec "$build/terrivale" "$@"
