#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that the icon and the
# AppStream file land where the .desktop file and the metainfo name them.
# usage: tests/scripts/check-install-layout.sh <build folder>
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
need() {
    if [ ! -f "$1" ]; then
        echo "check-install-layout: missing ${1#"$prefix"/}" >&2
        failures=$((failures + 1))
    fi
}
desktop="$prefix/share/applications/quillmar.desktop"
need "$desktop"
icon="$(sed -n 's/^Icon=//p' "$desktop" 2>/dev/null)"
need "$prefix/share/icons/hicolor/scalable/apps/$icon.svg"
metainfo="$(ls "$prefix"/share/metainfo/*.metainfo.xml 2>/dev/null | head -n 1)"
need "${metainfo:-$prefix/share/metainfo/(none).metainfo.xml}"
if [ -n "$metainfo" ]; then
    launchable="$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")"
    need "$prefix/share/applications/$launchable"
    stock="$(sed -n 's:.*<icon type="stock">\(.*\)</icon>.*:\1:p' "$metainfo")"
    need "$prefix/share/icons/hicolor/scalable/apps/$stock.svg"
fi
if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "check-install-layout: the icon and the listing are where the .desktop file and the metainfo name them"
