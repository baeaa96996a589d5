#!/usr/bin/env bash
# Runs the libFuzzer programs of fuzz/ for a while each, starting from their
# committed corpora. New inputs and crashes go to a scratch folder, never into
# fuzz/corpus: copy a find there by hand (and fix what it shows) to keep it.
#
#   scripts/fuzz.sh [seconds per target, default 60] [target ...]
#
# Targets are the names in fuzz/fuzz_<name>.cpp (all when none are given).
# Builds with clang in $QUILLMAR_FUZZ_BUILD_DIR (default build-fuzz); finds go
# to $QUILLMAR_FUZZ_FINDS (default <build>/finds/<target>).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift $(( $# > 0 ? 1 : 0 ))
build="${QUILLMAR_FUZZ_BUILD_DIR:-$root/build-fuzz}"
finds="${QUILLMAR_FUZZ_FINDS:-$build/finds}"

"$root/scripts/install-deps.sh" --fuzz
clangxx="$(command -v clang++-14 || command -v clang++)"
# Configured once; the build reconfigures itself when a CMakeLists changes.
if [ ! -f "$build/CMakeCache.txt" ]; then
    generator=()
    if command -v ninja >/dev/null 2>&1; then
        generator=(-G Ninja)
    fi
    cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_CXX_COMPILER="$clangxx" -DQUILLMAR_FUZZ=ON \
          -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target fuzzers --parallel "${QUILLMAR_FUZZ_JOBS:-$(nproc)}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for src in "$root"/fuzz/fuzz_*.cpp; do
        name="$(basename "$src" .cpp)"
        targets+=("${name#fuzz_}")
    done
fi

export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 LC_ALL=C.UTF-8
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
failed=()
for target in "${targets[@]}"; do
    out="$finds/$target"
    mkdir -p "$out/corpus"
    echo "== $target: $seconds s, finds in $out"
    # The first folder takes the new inputs; the committed corpus is only read.
    if ! "$build/fuzz/fuzzer_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
            -print_final_stats=1 -artifact_prefix="$out/" "$out/corpus" "$root/fuzz/corpus/$target" \
            >"$out/log.txt" 2>&1; then
        failed+=("$target")
        echo "   crash or failed check: see $out/log.txt and $out/crash-*"
    fi
    grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$out/log.txt" | sed 's/^/   /' || true
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "Failed: ${failed[*]}"
    exit 1
fi
echo "No crashes."
