#!/usr/bin/env bash
# Renders the stand-alone tone editor's Tone window, on the simulated keyboard, offscreen
# into docs/toneeditor.png (the README's picture): a first start writes the default
# settings, then a few sets are put into the Tone folder and list, and a second start
# shows them. Builds first when the program is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
program=build/src/toneeditor/app/BrenvoM4ToneEditor
if [ ! -x "$program" ]; then
    scripts/build.sh
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
    XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen ZQ_MIDI_BACKEND=sim
ZQ_QUIT_WHEN_SHOWN=1 "$program" 2>/dev/null
data="$home/data/VALKO/OZV/BrenvoM4/ToneEditor"
names=("Bright Piano" "Warm Pad" "Soft Strings" "Brass Section" "Glass Bells")
levels=(118 96 104 110 88)
: >"$data/List/PresetTone.lst"
for i in "${!names[@]}"; do
    printf '%s\n' "${names[$i]}" >>"$data/List/PresetTone.lst"
    printf '|TONE_LEVEL|0\t%s\n' "${levels[$i]}" >"$data/Tone/${names[$i]}.tone"
done
ZQ_GRAB_MAIN_WINDOW="$PWD/docs/toneeditor.png" "$program" 2>/dev/null
echo "docs/toneeditor.png written"
