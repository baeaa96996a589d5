#!/usr/bin/env bash
# Configures once and builds incrementally into ./build (or $QUILLMAR_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/scripts/jobs.sh"
build="${QUILLMAR_BUILD_DIR:-$root/build}"
generator=()
if command -v ninja >/dev/null 2>&1 && [ ! -f "$build/CMakeCache.txt" ]; then
    generator=(-G Ninja)
fi
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE="${QUILLMAR_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
# Automoc misses Q_OBJECT headers that a merge adds beside existing ones; a fresh
# scan costs about a second.
rm -f "$build"/src/*_autogen/timestamp
cmake --build "$build" --parallel "$(build_jobs)" "$@"
