#!/usr/bin/env bash
# Builds everything (the build checks the includes against the links first) and runs the
# whole test suite.
# SEG_BUILD_BENCH=ON builds the benchmarks too (CI does; they are not run); SEG_JOBS caps
# the parallel jobs (default: every core).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="${SEG_BUILD_DIR:-$root/build}"
jobs="${SEG_JOBS:-$(nproc)}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSEG_BUILD_BENCH="${SEG_BUILD_BENCH:-OFF}"
cmake --build "$build" -j "$jobs"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" --timeout 300
