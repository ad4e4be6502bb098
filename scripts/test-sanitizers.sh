#!/usr/bin/env bash
# The whole test suite again, built with -fsanitize=address,undefined in a build folder of
# its own (build-sanitize, or SEG_SANITIZE_BUILD_DIR): any finding of either stops the
# process that met it, so its test fails. SEG_JOBS caps the parallel jobs (default: every
# core). Only leaks inside system libraries are suppressed (scripts/sanitizers/lsan.supp).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="${SEG_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
jobs="${SEG_JOBS:-$(nproc)}"
supp="$root/scripts/sanitizers"
# The build runs the test programs too (to list their tests), so the options hold for it.
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSEG_SANITIZE=ON
cmake --build "$build" -j "$jobs"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" --timeout 600
