#!/usr/bin/env bash
# Keeps the folders of src/core and of src/gui each in one order: a folder may
# include its own headers and those of folders before it in its list, never
# one after it. Also refuses, anywhere in src, includes that hide where a
# header lives (relative paths, project headers in angle brackets) and any
# include of gui or platform from core. Each problem is named once with its
# file and line; so is any folder a list does not name. README.md ("## Layout")
# describes the folders in these orders.
# usage: scripts/check-layers.sh [repository root]
set -uo pipefail

# Lowest first.
CORE_LAYERS=(
    text          # small format rules: quoted-printable, code points, XML text
    contacts      # the vCard format, contact data found in note text, the Address Book's place
    app           # settings, paths, the dialog seam, dates
    ui            # geometry of controls, the search string, cancel token, progress
    files         # the file-operations seam; moving and copying files, file results
    storage       # the note store (the one writer), the operation log, recovery copies
    todos         # the to-do record and its rules: priority forms, due dates, sort orders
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
    output        # printing: the print options, the note report, the to-do list pages
    mainwin       # main window layout and what core asks of the main window
    notewin_base  # saving a note, filing, the save interaction, to-do list rows
    preview       # the preview pane's display and editing rules
    notewin       # note window geometry, its header line, start state and display
    browser       # the browser lists, details cells, search menus, the to-do view
    history       # the navigation history, the bookmarks and their file
    notebook      # the one door for reading and changing a note: save, flush, edit, read
    help          # the help pages, their folder, help navigation, the version page
)

# Lowest first. The application object sits below the windows it is handed
# to; it reaches the main window only through the seam it declares.
GUI_LAYERS=(
    ui            # drawn controls, shared dialogs, pictures, placing windows on screen
    windows       # the window registry, listed windows, the controls' event filter
    menus         # the menu bar, its table and shortcuts, font menus, the Window menu
    browser       # the browser lists' and details table's models and cells
    help          # the splash and About box
    security      # password windows, the lock countdown, the activity watcher
    app           # the application object, widget dialogs, page setup
    contacts      # the Address Book window, its contact list and its commands
    text          # styled text, spelling, pasting, inserts, undo recording
    attachments   # the attachment list and its commands
    notewin_base  # the base of every window that shows a note
    output        # the print options dialog and the print job's pages
    notewin       # note windows and their parts
    prefswin      # the preferences windows and their pages
    mainwin       # the main window, its parts, and the opener of note windows
    startup       # the start-up chain: makes the application and the main window
)

root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
src="$root/src"
if [ ! -d "$src/core" ]; then
    echo "check-layers: no folder $src/core" >&2
    exit 2
fi

failures=0
fail() {
    echo "$1" >&2
    failures=$((failures + 1))
}

# The header names of the project, to catch them between angle brackets.
declare -A projectHeader=()
while IFS= read -r header; do
    header="${header%.in}"
    projectHeader[${header##*/}]=1
done < <(find "$src" -name '*.h' -o -name '*.h.in')

# check_order <layer> <name of its list>: the folders of src/<layer> against the list.
check_order() {
    local layer="$1"
    local -n order="$2"
    local -A rank=()
    local i dir name hit file rest line text target to rel from
    for i in "${!order[@]}"; do
        rank[${order[$i]}]=$i
    done
    [ -d "$src/$layer" ] || return 0
    for dir in "$src/$layer"/*/; do
        name="${dir%/}"
        name="${name##*/}"
        if [ -z "${rank[$name]+set}" ]; then
            fail "src/$layer/$name: folder missing from the layer list in scripts/check-layers.sh"
        fi
    done
    for name in "${order[@]}"; do
        if [ ! -d "$src/$layer/$name" ]; then
            fail "scripts/check-layers.sh: listed folder src/$layer/$name does not exist"
        fi
    done
    local include_re="^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($layer/([^/\"]+)/[^\"]*)\""
    while IFS= read -r hit; do
        file="${hit%%:*}"
        rest="${hit#*:}"
        line="${rest%%:*}"
        text="${rest#*:}"
        [[ "$text" =~ $include_re ]] || continue
        target="${BASH_REMATCH[1]}"
        to="${BASH_REMATCH[2]}"
        rel="${file#"$root"/}"
        from="${rel#src/"$layer"/}"
        from="${from%%/*}"
        if [ -z "${rank[$from]+set}" ]; then
            continue # reported above
        fi
        if [ -z "${rank[$to]+set}" ]; then
            fail "$rel:$line: includes $target: folder $to is missing from the layer list"
        elif [ "${rank[$to]}" -gt "${rank[$from]}" ]; then
            fail "$rel:$line: back-include of $target: $from must not include $to (later in the order)"
        fi
    done < <(grep -rnE --include='*.h' --include='*.cpp' --include='*.in' \
        "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$layer/" "$src/$layer")
}

check_order core CORE_LAYERS
check_order gui GUI_LAYERS

# Every include in src names a project header by its path from src/, in quotes.
quoted_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)"'
angled_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]*)>'
while IFS= read -r hit; do
    file="${hit%%:*}"
    rest="${hit#*:}"
    line="${rest%%:*}"
    text="${rest#*:}"
    rel="${file#"$root"/}"
    if [[ "$text" =~ $quoted_re ]]; then
        target="${BASH_REMATCH[1]}"
        if [[ "$target" == *.moc || "$target" == moc_* ]]; then
            continue # generated beside the file by moc
        elif [[ "$target" == ./* || "$target" == ../* || "$target" != */* ]]; then
            fail "$rel:$line: relative include of \"$target\": name the header by its path from src/"
        elif [[ "$rel" == src/core/* && ("$target" == gui/* || "$target" == platform/*) ]]; then
            fail "$rel:$line: core includes $target: core must not include gui or platform"
        fi
    elif [[ "$text" =~ $angled_re ]]; then
        target="${BASH_REMATCH[1]}"
        if [[ "$target" == core/* || "$target" == gui/* || "$target" == platform/* ]] \
            || [ -n "${projectHeader[$target]+set}" ]; then
            fail "$rel:$line: project header <$target> in angle brackets: include it in quotes by its path from src/"
        fi
    fi
done < <(grep -rnE --include='*.h' --include='*.cpp' --include='*.in' '^[[:space:]]*#[[:space:]]*include' "$src")

if [ "$failures" -gt 0 ]; then
    echo "check-layers: $failures problem(s); core, lowest first: ${CORE_LAYERS[*]}" >&2
    echo "check-layers: gui, lowest first: ${GUI_LAYERS[*]}" >&2
    exit 1
fi
echo "check-layers: src/core folders keep the order ${CORE_LAYERS[*]}"
echo "check-layers: src/gui folders keep the order ${GUI_LAYERS[*]}"
