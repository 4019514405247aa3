#!/usr/bin/env bash
# Installs, on Debian, whatever the build, the program and its tests need and the machine lacks.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev fonts-dejavu-core
    libgtest-dev libseccomp-dev
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 python3 imagemagick
    clang libclang-rt-14-dev
    libbenchmark-dev libxcb1-dev
    xvfb x11-utils xclip xdotool xdg-utils
    gpsbabel libxml2-utils
    librsvg2-bin dpkg-dev desktop-file-utils appstream xdg-user-dirs
    nsis zip unzip
    libpugixml-dev
    libasio-dev
    libcurl4-openssl-dev openssl ca-certificates
    flightgear dbus-daemon
    at-spi2-core python3-pyatspi
    curl
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    "$(dirname "${BASH_SOURCE[0]}")/fetch-pugixml-source.sh"
    "$(dirname "${BASH_SOURCE[0]}")/fetch-map-data.sh"
    "$(dirname "${BASH_SOURCE[0]}")/fetch-schemas.sh"
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
# The Windows build compiles pugixml from Debian's source package (see the script).
"$(dirname "${BASH_SOURCE[0]}")/fetch-pugixml-source.sh"
# The airport table and the world map are compiled in from pinned open data (see the script).
"$(dirname "${BASH_SOURCE[0]}")/fetch-map-data.sh"
# The schemas the tests check our files against, from pinned Debian packages (see the script).
"$(dirname "${BASH_SOURCE[0]}")/fetch-schemas.sh"
