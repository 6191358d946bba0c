#!/usr/bin/env bash
# Synthesises the root object's and loading screen's sounds into content/core/sound (short mono WAV).
# Needs sox (scripts/install-deps installs it). The generated files are kept with the content.
set -euo pipefail
out="$(cd "$(dirname "$0")/../.." && pwd)/content/core/sound"
mkdir -p "$out"
# A rising and a falling filtered-noise sweep for the loading screen's slide in and out.
sox -n -r 22050 -c 1 -b 16 "$out/whoosh_in.wav" synth 0.6 pinknoise fade q 0.05 0.6 0.35 \
  sinc 300-3000 bend 0,600,0.5 gain -6
sox -n -r 22050 -c 1 -b 16 "$out/whoosh_out.wav" synth 0.6 pinknoise fade q 0.05 0.6 0.35 \
  sinc 300-3000 bend 0,-600,0.5 gain -6
