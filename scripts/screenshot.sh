#!/usr/bin/env bash
# Renders the main window, connected to the simulated keyboard, offscreen into
# docs/mainwindow.png (the README's picture). Builds first when the program is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -x build/src/app/BrenvoM4 ]; then
    scripts/build.sh
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen ZQ_MIDI_BACKEND=sim \
ZQ_GRAB_MAIN_WINDOW="$PWD/docs/mainwindow.png" build/src/app/BrenvoM4 2>/dev/null
echo "docs/mainwindow.png written"
