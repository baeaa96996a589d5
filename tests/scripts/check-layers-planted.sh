#!/usr/bin/env bash
# The layer check on planted lines, each alone in a copy of src: each wrong
# include is named once with its file and line and fails the check; the copy
# as it is passes, and so do an include down the order and a system header.
# usage: check-layers-planted.sh <repository root>
set -uo pipefail
root="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
status=0

# Each case: a file below src, an include line planted at its line 1, and the
# words the complaint must carry ("" when the line must pass).
# clang-format off
cases=(
    'gui/menus/Planted.cpp|#include "gui/mainwin/MainWindow.h"|back-include'
    'gui/app/Planted.cpp|#include "gui/startup/Startup.h"|back-include'
    'core/text/Planted.cpp|#include "core/index/IndexObject.h"|back-include'
    'gui/notewin/Planted.cpp|#include "../mainwin/MainWindow.h"|relative include'
    'core/model/Planted.cpp|#include "NoteItem.h"|relative include'
    'core/model/Planted.cpp|#include "gui/app/App.h"|core must not include gui or platform'
    'core/index/Planted.h|#include "platform/keystore/KeyStore.h"|core must not include gui or platform'
    'gui/mainwin/Planted.cpp|#include <core/model/NoteItem.h>|angle brackets'
    'gui/mainwin/Planted.cpp|#include <MainWindow.h>|angle brackets'
    'gui/mainwin/Planted.cpp|#include "gui/notewin/NoteWindow.h"|'
    'gui/mainwin/Planted.cpp|#include <QWidget>|'
    'core/index/Planted.cpp|#include "core/model/NoteItem.h"|'
    'gui/mainwin/Planted.cpp|#include "Planted.moc"|'
)
# clang-format on

cp -r "$root/src" "$scratch/src"
if ! out="$(bash "$root/scripts/check-layers.sh" "$scratch" 2>&1)"; then
    echo "the copy of src fails before anything is planted:"
    echo "$out"
    exit 1
fi

for entry in "${cases[@]}"; do
    IFS='|' read -r file line words <<<"$entry"
    printf '%s\n' "$line" > "$scratch/src/$file"
    out="$(bash "$root/scripts/check-layers.sh" "$scratch" 2>&1)"
    code=$?
    rm "$scratch/src/$file"
    if [ -z "$words" ]; then
        if [ "$code" -ne 0 ]; then
            echo "flagged wrongly in src/$file: $line"
            echo "$out"
            status=1
        fi
        continue
    fi
    named="$(grep -c "^src/$file:1: " <<<"$out")"
    said="$(grep "^src/$file:1: " <<<"$out" | grep -c -- "$words")"
    if [ "$code" -ne 1 ] || [ "$named" -ne 1 ] || [ "$said" -ne 1 ]; then
        echo "not flagged once as $words (exit $code) in src/$file: $line"
        echo "$out"
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "check-layers-planted: every planted line judged as expected"
exit "$status"
