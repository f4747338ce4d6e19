#!/usr/bin/env bash
# Sets up, builds and runs every test: once in the normal build, once under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

"$root/scripts/setup.sh" "$root/build"
"$root/scripts/setup.sh" "$root/build-asan" -DTORVENAL_SANITIZE=ON -DTORVENAL_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer"
(cd "$root/build-asan" && ctest -j "$jobs" --output-on-failure) || status=1
echo "== Tests"
(cd "$root/build" && ctest -j "$jobs" --output-on-failure) || status=1
exit $status
