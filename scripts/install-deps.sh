#!/usr/bin/env bash
# Installs the Debian packages Quillmar builds and tests with. Safe to run
# again: it only calls apt-get when something is missing. clang-format-14 is
# the version .clang-format is written for (scripts/check-format.sh). openbox
# is the window manager that the on-screen tests run their note windows under.
#   --fuzz  also clang and its libFuzzer runtime, for scripts/fuzz.sh (not
#           needed to build, test or run Quillmar)
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6
    qtkeychain-qt6-dev libsecret-1-0 dbus gnome-keyring
    libsodium-dev libhunspell-dev hunspell-en-us libical-dev
    fonts-dejavu-core xvfb xauth libxcb1-dev openbox
    desktop-file-utils appstream
    clang-format-14
)
if [ "${1:-}" = "--fuzz" ]; then
    packages+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
