#!/usr/bin/env bash
# Checks that the C++ files of src, tests, bench and fuzz are formatted as
# .clang-format says (clang-format --dry-run --Werror). Fails naming each file
# that would change, with clang-format's first complaints about it. Without
# clang-format it says so and passes (scripts/install-deps.sh installs it).
# --fix formats those files in place instead.
# usage: scripts/check-format.sh [--fix] [repository root]
#   CLANG_FORMAT  the program to run (default: clang-format-14, else clang-format;
#                 .clang-format is written for version 14)
#   FORMAT_JOBS   clang-format runs side by side (default: the processors, at most 4)
set -uo pipefail

fix=0
if [ "${1:-}" = "--fix" ]; then
    fix=1
    shift
fi
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
if [ ! -f "$root/.clang-format" ]; then
    echo "check-format: no $root/.clang-format" >&2
    exit 2
fi

tool="${CLANG_FORMAT:-}"
if [ -z "$tool" ]; then
    for candidate in clang-format-14 clang-format; do
        if command -v "$candidate" >/dev/null 2>&1; then
            tool="$candidate"
            break
        fi
    done
fi
if [ -z "$tool" ] || ! command -v "$tool" >/dev/null 2>&1; then
    echo "check-format: skipped, clang-format is not installed (scripts/install-deps.sh installs it)"
    exit 0
fi

files=()
for dir in src tests bench fuzz; do
    [ -d "$root/$dir" ] || continue
    while IFS= read -r -d '' file; do
        files+=("$file")
    done < <(find "$root/$dir" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
done
if [ ${#files[@]} -eq 0 ]; then
    echo "check-format: no C++ files under $root" >&2
    exit 2
fi

jobs="${FORMAT_JOBS:-$(nproc)}"
[ "${FORMAT_JOBS:-}" ] || [ "$jobs" -le 4 ] || jobs=4

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
if ! "$tool" --style=file --dump-config "${files[0]}" >/dev/null 2>"$scratch/config"; then
    echo "check-format: $tool cannot read $root/.clang-format:" >&2
    cat "$scratch/config" >&2
    exit 2
fi

if [ "$fix" = 1 ]; then
    printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$jobs" "$tool" -i --style=file || exit 1
    echo "check-format: formatted ${#files[@]} files with $("$tool" --version)"
    exit 0
fi

# A few runs side by side, each over its share of the files and with its own
# output; clang-format names the file in every complaint.
for ((j = 0; j < jobs; j++)); do
    share=()
    for ((i = j; i < ${#files[@]}; i += jobs)); do
        share+=("${files[$i]}")
    done
    [ ${#share[@]} -gt 0 ] || continue
    ("$tool" --dry-run --Werror --style=file "${share[@]}" >"$scratch/out.$j" 2>&1
     echo $? >"$scratch/status.$j") &
done
wait
cat "$scratch"/out.* >"$scratch/all"

failures=0
while IFS= read -r file; do
    [ -n "$file" ] || continue
    echo "${file#"$root"/}: not formatted; first complaints:" >&2
    grep -F "$file:" "$scratch/all" | grep -E ': (error|warning):' | head -n 3 | sed 's/^/    /' >&2
    failures=$((failures + 1))
done < <(sed -nE 's/^(.*):[0-9]+:[0-9]+: (error|warning): .*/\1/p' "$scratch/all" | sort -u)

if [ "$failures" -eq 0 ] && grep -qv '^0$' "$scratch"/status.*; then
    # A failure that names no file: a bad .clang-format, a crash.
    echo "check-format: $tool failed:" >&2
    head -n 20 "$scratch/all" >&2
    exit 2
fi
if [ "$failures" -gt 0 ]; then
    echo "check-format: $failures of ${#files[@]} files not formatted ($("$tool" --version)); scripts/check-format.sh --fix formats them" >&2
    exit 1
fi
echo "check-format: all ${#files[@]} C++ files in src, tests, bench and fuzz are formatted"
