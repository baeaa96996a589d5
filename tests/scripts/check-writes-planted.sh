#!/usr/bin/env bash
# The write check on planted lines: each direct write in a core file is named
# once with its file and line; what only reads, a comment, a call through
# FileOps and the seam's own folder pass.
# usage: check-writes-planted.sh <repository root>
set -uo pipefail
root="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
status=0

plant() { # <folder below src> <line of code>
    rm -rf "$scratch/src"
    mkdir -p "$scratch/src/$1"
    printf 'void planted()\n{\n    %s\n}\n' "$2" > "$scratch/src/$1/Planted.cpp"
}

# clang-format off
flagged=(
    'QFile::remove(path);'
    'QFile::rename(from, to);'
    'QDir(folder).removeRecursively();'
    'QDir().rmdir(folder);'
    'QDir().mkpath(folder);'
    'file.open(QIODevice::WriteOnly | QIODevice::NewOnly);'
    'QSaveFile file(path);'
    'std::ofstream out(name);'
    '::rename(from, to);'
    '::unlink(name);'
    'file.remove();'
)
passed=(
    'file.open(QIODevice::ReadOnly);'
    '// QFile::remove(path) named in a comment'
    'ops.rename(from, to);'
    'm_ops.remove(path);'
    'BulkChanges::rename(category, title, true);'
    'text.remove(0, 2);'
)
# clang-format on

for line in "${flagged[@]}"; do
    plant core/notefile "$line"
    out="$(bash "$root/scripts/check-writes.sh" "$scratch" 2>&1)"
    code=$?
    named="$(grep -c '^src/core/notefile/Planted.cpp:3: ' <<<"$out")"
    if [ "$code" -ne 1 ] || [ "$named" -ne 1 ]; then
        echo "not flagged once (exit $code): $line"
        echo "$out"
        status=1
    fi
done
for line in "${passed[@]}"; do
    plant core/notefile "$line"
    if ! out="$(bash "$root/scripts/check-writes.sh" "$scratch" 2>&1)"; then
        echo "flagged wrongly: $line"
        echo "$out"
        status=1
    fi
done
plant core/files 'QFile::remove(path);'
if ! out="$(bash "$root/scripts/check-writes.sh" "$scratch" 2>&1)"; then
    echo "the seam's own folder was flagged"
    echo "$out"
    status=1
fi
[ "$status" -eq 0 ] && echo "check-writes-planted: every planted line judged as expected"
exit "$status"
