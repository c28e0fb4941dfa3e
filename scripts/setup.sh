#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test, fuzz and benchmark.
# Idempotent: when everything is present it prints nothing and changes nothing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config clang libclang-rt-dev lld
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libgl-dev
    zlib1g-dev libminizip-dev libasound2-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev libsamplerate0-dev
    sox zip unzip abcmidi midicsv
    xvfb xauth qt6-base-private-dev libxcb1-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    SUDO=sudo
else
    SUDO=
fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
