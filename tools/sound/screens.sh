#!/usr/bin/env bash
# Synthesises the overlay screens' sounds into content/screens/sound (short mono WAV).
# Needs sox (scripts/install-deps installs it). The generated files are kept with the content.
set -euo pipefail
out="$(cd "$(dirname "$0")/../.." && pwd)/content/screens/sound"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
note() {  # note FILE SECONDS FREQUENCY: a soft plucked tone
  sox -n -r 22050 -c 1 -b 16 "$1" synth "$2" pluck "$3" fade q 0.005 "$2" 0.12 gain -4
}
# Game over: a rising four-note fanfare (C E G C).
note "$tmp/f1.wav" 0.16 523.25
note "$tmp/f2.wav" 0.16 659.25
note "$tmp/f3.wav" 0.16 783.99
note "$tmp/f4.wav" 0.45 1046.5
sox "$tmp/f1.wav" "$tmp/f2.wav" "$tmp/f3.wav" "$tmp/f4.wav" "$out/fanfare.wav"
# Leaving the game-over screen: a short falling slide.
sox -n -r 22050 -c 1 -b 16 "$out/slide_down.wav" synth 0.3 sine 900-300 fade q 0.01 0.3 0.12 gain -8
# A panel popping up and going away.
sox -n -r 22050 -c 1 -b 16 "$out/pop_in.wav" synth 0.18 sine 400-1000 fade q 0.005 0.18 0.08 gain -6
sox -n -r 22050 -c 1 -b 16 "$out/pop_out.wav" synth 0.18 sine 1000-400 fade q 0.005 0.18 0.08 gain -6
# A digit key.
sox -n -r 22050 -c 1 -b 16 "$out/key.wav" synth 0.07 square 880 fade q 0.002 0.07 0.05 gain -16
# The right answer: two bright notes up; the wrong one: a low wobble.
note "$tmp/r1.wav" 0.12 783.99
note "$tmp/r2.wav" 0.3 1174.66
sox "$tmp/r1.wav" "$tmp/r2.wav" "$out/right.wav"
sox -n -r 22050 -c 1 -b 16 "$out/wrong.wav" synth 0.4 sawtooth 180 tremolo 12 80 lowpass 900 fade q 0.01 0.4 0.1 gain -10
