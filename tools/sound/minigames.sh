#!/usr/bin/env bash
# Synthesises the mini-games' sounds into content/minigames/sound (short mono WAV): the start
# announcement, a tap on the panel and the happy end. Needs sox.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/../../content/minigames/sound"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
# shellcheck source=tune.sh
. "$here/tune.sh"

# The start: a quick sparkling run up (C E G C E) ending on a held note.
tune_step=0.09
track "$tmp/start_run.wav" pluck -6 C5 E5 G5 C6
sox -n -r 22050 -c 1 -b 16 "$tmp/start_top.wav" synth 0.5 pluck E6 fade q 0.005 0.5 0.4 gain -6
sox "$tmp/start_run.wav" "$tmp/start_top.wav" "$out/minigame_start.wav" gain -n -3
# A tap: a round bubbly pop.
sox -n -r 22050 -c 1 -b 16 "$out/tap.wav" synth 0.1 sine 300:1200 fade q 0.002 0.1 0.07 gain -5
# The end: a bright "ta-da" of two chords, the last held with a shimmer.
tune_step=0.16
track "$tmp/end_low.wav" pluck -8 G4 C5
track "$tmp/end_mid.wav" pluck -8 B4 E5
track "$tmp/end_high.wav" pluck -8 D5 G5
sox -m "$tmp/end_low.wav" "$tmp/end_mid.wav" "$tmp/end_high.wav" "$tmp/end_hit.wav"
sox -n -r 22050 -c 1 -b 16 "$tmp/end_c.wav" synth 0.7 pluck C5 fade q 0.005 0.7 0.5 gain -8
sox -n -r 22050 -c 1 -b 16 "$tmp/end_e.wav" synth 0.7 pluck E5 fade q 0.005 0.7 0.5 gain -8
sox -n -r 22050 -c 1 -b 16 "$tmp/end_g.wav" synth 0.7 pluck G5 fade q 0.005 0.7 0.5 gain -8
sox -n -r 22050 -c 1 -b 16 "$tmp/end_sh.wav" synth 0.7 sine 2093 tremolo 12 80 fade q 0.01 0.7 0.5 gain -20
sox -m "$tmp/end_c.wav" "$tmp/end_e.wav" "$tmp/end_g.wav" "$tmp/end_sh.wav" "$tmp/end_chord.wav"
sox "$tmp/end_hit.wav" "$tmp/end_chord.wav" "$out/minigame_end.wav" gain -n -3
