#!/usr/bin/env bash
# Builds the console and starts it on the embedded SQLite default, creating the starter
# databases and the settings that point at them when they are missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="${SEG_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target seguridad seguridad-initdb
"$build/app/seguridad-initdb"
exec "$build/app/seguridad" "$@"
