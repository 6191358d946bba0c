#!/usr/bin/env bash
# Synthesises the driving level's sounds into content/driving/sound (short mono WAV): the engine loop,
# bumps and hits, the speed boost, the level tune and the finish cheer. Needs sox.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/../../content/driving/sound"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
# shellcheck source=tune.sh
. "$here/tune.sh"

# The engine: a buzzing low sawtooth with a sub tone and a firing throb. Two seconds are made and the
# second kept, so the filter has settled; one second holds whole cycles of every part, so the loop
# joins without a click. Played faster, its pitch rises like an engine revving.
sox -n -r 22050 -c 1 -b 16 "$tmp/engine.wav" synth 2 sawtooth 70 synth 2 square mix 35 \
  gain -8 lowpass 900 tremolo 14 60 gain -n -6
sox "$tmp/engine.wav" "$out/engine_loop.wav" trim 1 1

# A wheel going over a bump: a short low thud.
sox -n -r 22050 -c 1 -b 16 "$out/bump.wav" synth 0.18 sine 140:50 fade q 0.002 0.18 0.15 gain -4
# Hitting an obstacle: a thud with a clatter of noise.
sox -n -r 22050 -c 1 -b 16 "$tmp/hit_thud.wav" synth 0.35 sine 100:40 fade q 0.002 0.35 0.3 gain -3
sox -n -r 22050 -c 1 -b 16 "$tmp/hit_noise.wav" synth 0.35 brownnoise gain -6 lowpass 1500 fade q 0.002 0.35 0.32 gain -2
sox -m "$tmp/hit_thud.wav" "$tmp/hit_noise.wav" "$out/hit.wav" gain -n -3
# A speed boost: a rising whoosh over a climbing buzz.
sox -n -r 22050 -c 1 -b 16 "$tmp/boost_tone.wav" synth 0.7 sawtooth 180:900 gain -6 lowpass 2500 fade q 0.02 0.7 0.25 gain -2
sox -n -r 22050 -c 1 -b 16 "$tmp/boost_air.wav" synth 0.7 pinknoise sinc 400-4000 bend 0.05,900,0.5 fade q 0.05 0.7 0.3 gain -8
sox -m "$tmp/boost_tone.wav" "$tmp/boost_air.wav" "$out/boost.wav" gain -n -3

# The level tune: a bouncy melody over a bass line and a light beat; 64 eighths, about 14.5 seconds,
# and it ends where it began so it loops.
track "$tmp/lm_melody.wav" pluck -8 \
  C5 - G4 C5 E5 - D5 C5  D5 - G4 B4 D5 - C5 B4  A4 - C5 A4 F4 A4 C5 F5  E5 - D5 - C5 - - - \
  E5 - C5 E5 G5 - F5 E5  F5 - D5 F5 A5 - G5 F5  E5 D5 C5 D5 E5 - G4 -  C5 - - - - - G4 -
track "$tmp/lm_bass.wav" square -22 \
  C3 - C3 - G2 - C3 -  G2 - G2 - D3 - G2 -  F2 - F2 - A2 - F2 -  C3 - G2 - C3 - G2 - \
  C3 - C3 - G2 - C3 -  D3 - D3 - A2 - D3 -  C3 - G2 - C3 - G2 -  C3 - G2 - C3 - - -
drums "$tmp/lm_drums.wav" khshkhsh khshkhsh khshkhsh khshkhsh khshkhsh khshkhsh khshkhsh khshkhsk
mix "$out/level_music.wav" "$tmp/lm_melody.wav" "$tmp/lm_bass.wav" "$tmp/lm_drums.wav"

# Crossing the finish: a rising fanfare over a cheering crowd.
tune_step=0.14
track "$tmp/fin_fanfare.wav" square -14 G4 C5 E5 G5 - E5 G5 G5 G5 G5
sox -n -r 22050 -c 1 -b 16 "$tmp/fin_crowd.wav" synth 1.4 pinknoise bandpass 1200 0.8q tremolo 7 50 \
  fade q 0.15 1.4 0.6 gain -14
mix "$out/finish.wav" "$tmp/fin_fanfare.wav" "$tmp/fin_crowd.wav"

# A stuck car lifted back onto the road: an airy whoosh up, then a soft pop as it is set down.
sox -n -r 22050 -c 1 -b 16 "$tmp/rescue_air.wav" synth 0.35 pinknoise sinc 500-5000 bend 0,800,0.3 \
  fade q 0.05 0.35 0.15 gain -9
sox -n -r 22050 -c 1 -b 16 "$tmp/rescue_lift.wav" synth 0.35 sine 300:900 fade q 0.02 0.35 0.1 gain -10
sox -m "$tmp/rescue_air.wav" "$tmp/rescue_lift.wav" "$tmp/rescue_up.wav"
sox -n -r 22050 -c 1 -b 16 "$tmp/rescue_pop.wav" synth 0.16 sine 620:240 fade q 0.003 0.16 0.1 gain -5
sox "$tmp/rescue_up.wav" "$tmp/rescue_pop.wav" "$out/rescue.wav" gain -n -4
