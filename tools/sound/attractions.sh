#!/usr/bin/env bash
# Synthesises the attractions' and props' sounds into content/attractions/sound (short mono WAV): the
# lift's switch and its motor hum, the roller coaster setting off and a vase shattering. Needs sox.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/../../content/attractions/sound"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# The switch: a springy clack, two quick clicks a moment apart.
sox -n -r 22050 -c 1 -b 16 "$tmp/sw1.wav" synth 0.05 square 900 gain -10 lowpass 3000 fade q 0.001 0.05 0.04
sox -n -r 22050 -c 1 -b 16 "$tmp/sw2.wav" synth 0.1 square 1300 gain -10 lowpass 3000 fade q 0.001 0.1 0.08
sox "$tmp/sw1.wav" "$tmp/sw2.wav" "$out/switch.wav" gain -n -4

# The lift's motor: a low electric hum with a slow wobble. Two seconds are made and the second kept, so
# the filter has settled; one second holds whole cycles of every part, so the loop joins seamlessly.
sox -n -r 22050 -c 1 -b 16 "$tmp/hum.wav" synth 2 sawtooth 100 synth 2 sine mix 50 gain -8 \
  lowpass 500 tremolo 4 30 gain -n -8
sox "$tmp/hum.wav" "$out/lift_hum.wav" trim 1 1

# The coaster setting off: the chain's clack-clack speeding up, then a whoosh.
clacks=()
i=0
for gap in 0.2 0.17 0.14 0.12 0.1 0.08 0.07 0.06; do
  sox -n -r 22050 -c 1 -b 16 "$tmp/clack$i.wav" synth 0.03 pinknoise gain -4 bandpass 1500 1q \
    fade q 0.001 0.03 0.025 pad 0 "$gap"
  clacks+=("$tmp/clack$i.wav")
  i=$((i + 1))
done
sox -n -r 22050 -c 1 -b 16 "$tmp/whoosh.wav" synth 0.7 pinknoise gain -6 sinc 300-4000 bend 0,700,0.6 \
  fade q 0.1 0.7 0.4
sox "${clacks[@]}" "$tmp/whoosh.wav" "$out/coaster_start.wav" gain -n -3

# The vase shattering: a bright crack of noise with a scatter of falling tinkles.
sox -n -r 22050 -c 1 -b 16 "$tmp/crack.wav" synth 0.35 whitenoise gain -6 highpass 2000 fade q 0.001 0.35 0.32
tinkles=()
for f in 3200 4100 2700 3600 4500; do
  sox -n -r 22050 -c 1 -b 16 "$tmp/t$f.wav" synth 0.12 sine "$f" fade q 0.001 0.12 0.11 gain -14 pad 0.06
  tinkles+=("$tmp/t$f.wav")
done
sox "${tinkles[@]}" "$tmp/tinkles.wav"
sox -m "$tmp/crack.wav" "$tmp/tinkles.wav" "$out/shatter.wav" gain -n -3
