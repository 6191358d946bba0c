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
