#!/usr/bin/env bash
# Synthesises the garage's sounds into content/customization/sound (short mono WAV): picking an item up,
# dropping it on the car, swapping a wheel, and the garage tune. Needs sox.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/../../content/customization/sound"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
# shellcheck source=tune.sh
. "$here/tune.sh"

# Picking an item up: a quick rising blip. Dropping it on the car: a soft falling pop with a tap.
sox -n -r 22050 -c 1 -b 16 "$out/pickup.wav" synth 0.12 sine 500:1100 fade q 0.005 0.12 0.06 gain -6
sox -n -r 22050 -c 1 -b 16 "$tmp/drop_pop.wav" synth 0.16 sine 700:260 fade q 0.003 0.16 0.1 gain -5
sox -n -r 22050 -c 1 -b 16 "$tmp/drop_tap.wav" synth 0.16 pinknoise gain -6 lowpass 1200 fade q 0.001 0.04 0.03 pad 0 0.12
sox -m "$tmp/drop_pop.wav" "$tmp/drop_tap.wav" "$out/drop.wav" gain -n -4
# Swapping a wheel: a little whoosh ending in a click.
sox -n -r 22050 -c 1 -b 16 "$tmp/swap_air.wav" synth 0.22 pinknoise sinc 600-5000 fade q 0.03 0.22 0.1 gain -10
sox -n -r 22050 -c 1 -b 16 "$tmp/swap_click.wav" synth 0.05 square 1500 fade q 0.001 0.05 0.04 gain -14
sox "$tmp/swap_air.wav" "$tmp/swap_click.wav" "$out/swap.wav" gain -n -4

# The garage tune: a relaxed, bouncy melody in F over a walking bass and brushed beat; 64 eighths, about
# 14.5 seconds, ending where it began so it loops.
track "$tmp/gm_melody.wav" pluck -8 \
  F4 A4 C5 A4 F4 - C5 -  D5 C5 A4 G4 F4 - - -  G4 A4 A#4 C5 D5 - C5 A#4  A4 - G4 - F4 - C4 - \
  F4 A4 C5 F5 E5 - D5 C5  D5 - A#4 D5 C5 - A4 -  G4 A4 A#4 G4 E4 - G4 -  F4 - - - - - C5 -
track "$tmp/gm_bass.wav" sine -12 \
  F2 - A2 - C3 - A2 -  A#2 - D3 - F3 - D3 -  C3 - E3 - G3 - E3 -  F2 - A2 - C3 - C2 - \
  F2 - A2 - C3 - A2 -  A#2 - D3 - F3 - D3 -  C3 - E3 - G3 - E3 -  F2 - C3 - F2 - C2 -
drums "$tmp/gm_drums.wav" k-h-s-h- k-h-s-h- k-h-s-h- k-h-s-hh k-h-s-h- k-h-s-h- k-h-s-h- k-h-s-hh
mix "$out/garage_music.wav" "$tmp/gm_melody.wav" "$tmp/gm_bass.wav" "$tmp/gm_drums.wav"
