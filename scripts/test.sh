#!/usr/bin/env bash
# Sets up, builds and runs every test: the check of the includes between the
# subsystem folders, every test program in a debug build, and the programs
# labelled "memory" (files, records, units of work, parsers, the kits) again
# under AddressSanitizer and UndefinedBehaviorSanitizer.
# Both builds compile in batches (unity builds) and without optimisation; each
# step prints its time. The program the README starts is built by run.sh, in
# build/, and the benchmarks in a release build of their own (README), apart
# from these.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
start=$SECONDS
step() { echo "== [$((SECONDS - start)) s] $*"; }

common=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" -DTORVENAL_UNITY_BUILD=ON)

status=0
step "Debug build"
"$root/scripts/setup.sh" "$root/build-test" "${common[@]}" -DTORVENAL_BENCH=OFF
step "Includes between the subsystems"
"$root/scripts/check-layers.py" "$root" || status=1
step "The map's paths and names"
"$root/scripts/check-map.py" "$root" || status=1
step "Sanitizer build of the memory tests"
TORVENAL_TARGETS=torvenal_tests "$root/scripts/setup.sh" "$root/build-asan" "${common[@]}" \
  -DTORVENAL_SANITIZE=ON -DTORVENAL_BENCH=OFF -DTORVENAL_TEST_LABELS=memory

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The tests that kill a process at every file-system call of a save (a process
# per call) run once, in the debug build: what they check is the order of the
# file layer's steps; the sanitizers watch the same code in every other test.
every_call='AtAnyCall|AtAnyFileSystemCall|KilledPartWay|EvenAfterACrash'

step "Tests under AddressSanitizer and UndefinedBehaviorSanitizer (label memory)"
(cd "$root/build-asan" && ctest -j "$jobs" --output-on-failure -L memory -E "$every_call") || status=1
step "Tests (all labels)"
(cd "$root/build-test" && ctest -j "$jobs" --output-on-failure) || status=1
step "Done"
exit $status
