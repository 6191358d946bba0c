#!/usr/bin/env bash
# Synthesises the painting scenes' sounds into content/painting/sound (short mono WAV).
# Needs sox (scripts/install-deps installs it). The generated files are kept with the content.
set -euo pipefail
out="$(cd "$(dirname "$0")/../.." && pwd)/content/painting/sound"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
note() {  # note FILE SECONDS FREQUENCY: a soft plucked tone
  sox -n -r 22050 -c 1 -b 16 "$1" synth "$2" pluck "$3" fade q 0.005 "$2" 0.1 gain -5
}
# A picture is done: a quick bright arpeggio up (G C E G), the last note ringing.
note "$tmp/d1.wav" 0.08 783.99
note "$tmp/d2.wav" 0.08 1046.5
note "$tmp/d3.wav" 0.08 1318.51
note "$tmp/d4.wav" 0.4 1567.98
sox "$tmp/d1.wav" "$tmp/d2.wav" "$tmp/d3.wav" "$tmp/d4.wav" "$out/done.wav"
# A picture saved: a camera shutter, a short click, a whirr and a second click.
sox -n -r 22050 -c 1 -b 16 "$tmp/c1.wav" synth 0.03 whitenoise highpass 2500 fade q 0.001 0.03 0.02 gain -4
sox -n -r 22050 -c 1 -b 16 "$tmp/c2.wav" synth 0.09 brownnoise bandpass 900 400 fade q 0.01 0.09 0.04 gain -12
sox -n -r 22050 -c 1 -b 16 "$tmp/c3.wav" synth 0.05 whitenoise highpass 1800 fade q 0.001 0.05 0.04 gain -6
sox "$tmp/c1.wav" "$tmp/c2.wav" "$tmp/c3.wav" "$out/camera.wav" gain -n -3
# The picture cleared: a bubble popping, a quick rising blip and a soft burst.
sox -n -r 22050 -c 1 -b 16 "$tmp/p1.wav" synth 0.08 sine 400:1400 fade q 0.005 0.08 0.03 gain -6
sox -n -r 22050 -c 1 -b 16 "$tmp/p2.wav" synth 0.12 pinknoise highpass 1500 fade q 0.001 0.12 0.1 gain -10
sox "$tmp/p1.wav" "$tmp/p2.wav" "$out/pop.wav" gain -n -4
