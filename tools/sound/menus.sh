#!/usr/bin/env bash
# Synthesises the menu sounds into content/menus/sound (short mono WAV): the interface click and back
# sounds and a cheerful looping tune for each menu scene. Needs sox.
set -euo pipefail
out="$(cd "$(dirname "$0")/../.." && pwd)/content/menus/sound"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
sox -n -r 22050 -c 1 -b 16 "$out/click.wav" synth 0.08 sine 1200 fade q 0.002 0.08 0.06 gain -4
sox -n -r 22050 -c 1 -b 16 "$out/back.wav" synth 0.16 sine 900:500 fade q 0.005 0.16 0.1 gain -4

# Tunes from note names: each note an eighth at 132 beats a minute, a soft square-ish pluck.
# shellcheck source=tune.sh
. "$(dirname "$0")/tune.sh"
tune home_music C4 E4 G4 E4 C5 - G4 - A4 F4 A4 C5 G4 - E4 - F4 A4 C5 A4 G4 E4 C4 - D4 E4 F4 D4 C4 - - -
tune select_music G4 B4 D5 B4 G4 - D4 - E4 G4 C5 G4 E4 - C4 - A4 C5 E5 C5 D5 B4 G4 - A4 B4 C5 A4 G4 - - -
