#!/usr/bin/env bash
# Keeps every write, rename and removal of a file in src/ behind the
# file-operations seam (src/core/files/FileOps), so that the notes folder's
# store sees each step and a test can make any of them fail. Fails naming the
# file, the line and the call of each one found elsewhere.
# usage: scripts/check-writes.sh [repository root]
set -uo pipefail

# The seam's own implementation makes the system calls.
ALLOWED=(
    src/core/files/
)
# Files allowed a direct call, each with its reason. None so far: the
# preferences, the salt file, files the user chose and the desktop's Trash
# all go through FileOps too (the system's own, outside the notes home).
EXCEPTIONS=(
)

root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
if [ ! -d "$root/src" ]; then
    echo "check-writes: no folder $root/src" >&2
    exit 2
fi

calls='QFile::(remove|rename|copy|link)\b|QDir::remove|removeRecursively|\.(rmdir|rmpath|mkpath|mkdir)\(|QSaveFile|std::o?fstream|(^|[^[:alnum:]_:])::(rename|unlink|unlinkat|rmdir|mkdir|renameat)\(|(^|[^[:alnum:]_])fopen\(|\.open\([^)]*QIODevice::(WriteOnly|ReadWrite|Append|Truncate)|[[:alnum:]_]\.remove\(\)'

allowed() {
    local rel="$1" prefix
    for prefix in "${ALLOWED[@]}" "${EXCEPTIONS[@]}"; do
        [ -n "$prefix" ] || continue
        case "$rel" in "$prefix"*) return 0 ;; esac
    done
    return 1
}

failures=0
while IFS= read -r hit; do
    file="${hit%%:*}"
    rest="${hit#*:}"
    line="${rest%%:*}"
    text="${rest#*:}"
    rel="${file#"$root"/}"
    allowed "$rel" && continue
    # Comments may name the calls they replace.
    [[ "$text" =~ ^[[:space:]]*// ]] && continue
    call="$(grep -oE "$calls" <<<"$text" | head -n 1 | sed -E 's/^[^[:alnum:]_:.]//')"
    echo "$rel:$line: $call writes to the disk outside the file-operations seam (FileOps)" >&2
    failures=$((failures + 1))
done < <(grep -rnE --include='*.cpp' --include='*.h' "$calls" "$root/src")

if [ "$failures" -gt 0 ]; then
    echo "check-writes: $failures direct file write(s); go through FileOps (the notes folder's store's, or the system's outside the notes home)" >&2
    exit 1
fi
echo "check-writes: every file write in src goes through FileOps"
