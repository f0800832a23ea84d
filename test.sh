#!/usr/bin/env bash
# Builds Terrivale and runs every test. Installs the Debian packages it needs first.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
cd build
ctest --output-on-failure -j"$(nproc)"
# The snapshot reader under libFuzzer for 60 seconds (fuzz/fuzz.sh SECONDS runs it for another time).
cd ..
./fuzz/fuzz.sh
