#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quillmar on the default notes folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" --target quillmar
build="${QUILLMAR_BUILD_DIR:-$root/build}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting Quillmar under xvfb-run (a virtual screen you will not see)."
    exec xvfb-run -a "$build/src/quillmar" "$@"
fi
exec "$build/src/quillmar" "$@"
