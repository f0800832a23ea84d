#!/usr/bin/env bash
# Builds Terrivale and runs it in the current directory (where "data.txt" is written).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" -j"$(nproc)" --target terrivale >/dev/null
exec "$here/build/terrivale" "$@"
