#!/usr/bin/env bash
# Keeps the folders of src/core in one order: a folder may include its own
# headers and those of folders before it in LAYERS, never one after it.
# Fails naming the file, the line and the include that goes the wrong way,
# and any folder the list does not name. README.md ("## Layout") describes
# the folders in this order.
# usage: scripts/check-layers.sh [repository root]
set -uo pipefail

# Lowest first.
LAYERS=(
    text          # small format rules: quoted-printable, code points, XML text
    app           # settings, paths, the dialog seam, dates
    ui            # geometry of controls, the search string, cancel token, progress
    files         # the file-operations seam; moving and copying files, file results
    storage       # the note store (the one writer), the operation log, recovery copies
    todos         # the to-do record
    model         # the note record
    security      # encryption of notes and of the index's sealed texts
    notefile      # the note file: parser, reader, writer, stored-path repair
    indexfile     # the index file: reader, writer, layout, combiner, entry remover
    index         # the in-memory index and its queries
    rebuild       # the index rebuild and its housekeeping
    loading       # start-up recovery, the index load, the recovery question
    deletion      # deleting notes from files, index file and index
    attachments   # attachment names, references, storing, attach/open/remove rules
    prefs         # the preferences file
    mainwin       # main window layout and what core asks of the main window
    notewin_base  # saving a note, filing, the save interaction
    preview       # the preview pane's display and editing rules
    notewin       # note window geometry, its header line, start state and display
    browser       # the browser lists, details cells and search menus
)

root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
core="$root/src/core"
if [ ! -d "$core" ]; then
    echo "check-layers: no folder $core" >&2
    exit 2
fi

declare -A rank=()
for i in "${!LAYERS[@]}"; do
    rank[${LAYERS[$i]}]=$i
done

failures=0
fail() {
    echo "$1" >&2
    failures=$((failures + 1))
}

for dir in "$core"/*/; do
    name="$(basename "$dir")"
    if [ -z "${rank[$name]+set}" ]; then
        fail "src/core/$name: folder missing from the layer list in scripts/check-layers.sh"
    fi
done
for name in "${LAYERS[@]}"; do
    if [ ! -d "$core/$name" ]; then
        fail "scripts/check-layers.sh: listed folder src/core/$name does not exist"
    fi
done

include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*"(core/([^/"]+)/[^"]*)"'
while IFS= read -r hit; do
    file="${hit%%:*}"
    rest="${hit#*:}"
    line="${rest%%:*}"
    text="${rest#*:}"
    [[ "$text" =~ $include_re ]] || continue
    target="${BASH_REMATCH[1]}"
    to="${BASH_REMATCH[2]}"
    rel="${file#"$root"/}"
    from="${rel#src/core/}"
    from="${from%%/*}"
    if [ -z "${rank[$from]+set}" ]; then
        continue # reported above
    fi
    if [ -z "${rank[$to]+set}" ]; then
        fail "$rel:$line: includes $target: folder $to is missing from the layer list"
    elif [ "${rank[$to]}" -gt "${rank[$from]}" ]; then
        fail "$rel:$line: back-include of $target: $from must not include $to (later in the order)"
    fi
done < <(grep -rnE --include='*.h' --include='*.cpp' --include='*.in' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"core/' "$core")

if [ "$failures" -gt 0 ]; then
    echo "check-layers: $failures problem(s); order, lowest first: ${LAYERS[*]}" >&2
    exit 1
fi
echo "check-layers: src/core folders keep the order ${LAYERS[*]}"
