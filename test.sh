#!/usr/bin/env bash
# Builds Terrivale and runs every test: the suite, the suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the two-thread runs under ThreadSanitizer, and the snapshot
# reader under libFuzzer. Installs the Debian packages it needs first.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh test fuzz
start=$SECONDS
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTERRIVALE_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)"
(cd build && ctest --output-on-failure -j"$(nproc)")
echo "test: plain build and suite in $((SECONDS - start)) s"
./scripts/sanitize.sh address
./scripts/sanitize.sh thread
# The snapshot reader under libFuzzer for 60 seconds (fuzz/fuzz.sh SECONDS runs it for another time).
./fuzz/fuzz.sh
