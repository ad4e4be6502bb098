#!/usr/bin/env bash
# Checks that every include of our sources reaches only what its target links: the step each
# build runs before it compiles (cmake/Layers.cmake), run on its own. Configures the build
# folder first when it is new. SEG_BUILD_DIR names the build folder (default: build).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${SEG_BUILD_DIR:-$root/build}"
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target check_includes
