#!/usr/bin/env bash
# Runs tests under a sanitizer, each in a build folder of its own; any report fails the run.
#   scripts/sanitize.sh address   the whole suite under AddressSanitizer, LeakSanitizer and
#                                 UndefinedBehaviorSanitizer, in build-asan/
#   scripts/sanitize.sh thread    the runs with two threads (the program end to end, its display
#                                 faults and the platform's window probe) under ThreadSanitizer,
#                                 in build-tsan/
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
kind="${1:?address or thread}"
"$root/scripts/install-deps.sh" test
jobs="$(nproc)"
# Window tests keep SDL's renderer in software: Mesa's GL leaks where no suppression can name
# it, and synchronises its threads in ways ThreadSanitizer cannot see.
export SDL_FRAMEBUFFER_ACCELERATION=0 SDL_RENDER_DRIVER=software
case "$kind" in
  address)
    build="$root/build-asan"
    targets=(all)
    tests=()
    export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ;;
  thread)
    build="$root/build-tsan"
    targets=(display_tests platform_display_tests)
    tests=(-R '^(Program|WindowProbe|DisplayFaults)')
    export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
    ;;
  *)
    echo "sanitize: give address or thread, not $kind" >&2
    exit 2
    ;;
esac
start=$SECONDS
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTERRIVALE_SANITIZE="$kind" -DTERRIVALE_TESTS=ON >/dev/null
cmake --build "$build" -j"$jobs" --target "${targets[@]}"
built=$SECONDS
(cd "$build" && ctest --output-on-failure -j"$jobs" "${tests[@]}")
echo "sanitize $kind: built in $((built - start)) s, tests ran in $((SECONDS - built)) s"
