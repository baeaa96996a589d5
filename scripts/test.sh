#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the test suite. Then
# builds the core, platform and GUI tests and the fuzz corpus replays a second
# time with AddressSanitizer and UndefinedBehaviorSanitizer (in
# <build>-sanitize, or $QUILLMAR_SANITIZE_BUILD_DIR) and runs them there, the
# GUI tests offscreen as in the first run; QUILLMAR_SANITIZE_TESTS=0 skips that
# second tree. The script fails if either run fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
. "$root/scripts/jobs.sh"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build="${QUILLMAR_BUILD_DIR:-$root/build}"
# The benchmarks are not tests, but they must keep building with the code they time.
cmake --build "$build" --target benchmarks --parallel "$(build_jobs)"
export QT_QPA_PLATFORM=offscreen
# Tests never touch the user's real notes, settings or key store.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" \
       XDG_DOCUMENTS_DIR="$scratch/home/Documents" XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME/Documents" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cd "$build"
# A failure here still lets the sanitizer run below report its own findings;
# the script fails at the end if either run failed.
status=0
ctest --output-on-failure --parallel "$(nproc)" "$@" || status=$?

if [ "${QUILLMAR_SANITIZE_TESTS:-1}" = 0 ]; then
    exit "$status"
fi
sanitize="${QUILLMAR_SANITIZE_BUILD_DIR:-$build-sanitize}"
generator=()
if command -v ninja >/dev/null 2>&1 && [ ! -f "$sanitize/CMakeCache.txt" ]; then
    generator=(-G Ninja)
fi
# -O1 and line tables only: a quicker build than -O2 -g, and the same findings.
cmake -S "$root" -B "$sanitize" "${generator[@]}" -DQUILLMAR_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" >/dev/null
rm -f "$sanitize"/src/*_autogen/timestamp
cmake --build "$sanitize" --target core_tests platform_tests gui_tests fuzz_replays \
      --parallel "$(build_jobs)"
cd "$sanitize"
# A finding exits with 66, not the default 1: the crash-point children exit
# with 1 when their operation fails, which those tests accept.
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:exitcode=66}" \
UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:exitcode=66}" \
    ctest --output-on-failure --parallel "$(nproc)" -L '^(core|platform|gui|fuzz)$' "$@" || status=$?
exit "$status"
