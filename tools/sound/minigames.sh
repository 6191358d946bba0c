#!/usr/bin/env bash
# Synthesises the mini-games' sounds into content/minigames/sound (short mono WAV): the start
# announcement, a tap on the panel, the car wash's toys, the clean car, the celebration and the happy end. Needs sox.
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
# The car wash's toys: a bubble popping, the sponge's squishy scrub, the brush's whirl, and the bright
# double ding of a clean car.
sox -n -r 22050 -c 1 -b 16 "$out/pop.wav" synth 0.08 sine 900:180 fade q 0.001 0.08 0.06 gain -4
sox -n -r 22050 -c 1 -b 16 "$out/scrub.wav" synth 0.28 pinknoise band 1400 900 tremolo 18 90 fade q 0.02 0.28 0.12 gain -6
sox -n -r 22050 -c 1 -b 16 "$out/spin.wav" synth 0.4 sine 220:880 tremolo 24 60 fade q 0.02 0.4 0.2 gain -9
sox -n -r 22050 -c 1 -b 16 "$tmp/ding1.wav" synth 0.25 pluck E6 fade q 0.003 0.25 0.2 gain -6
sox -n -r 22050 -c 1 -b 16 "$tmp/ding2.wav" synth 0.5 pluck B6 fade q 0.003 0.5 0.4 gain -6
sox "$tmp/ding1.wav" "$tmp/ding2.wav" "$out/clean.wav" gain -n -3
# The celebration: a sparkling run up two octaves over a held major chord, with a shimmer on top.
tune_step=0.06
track "$tmp/cel_run.wav" pluck -8 C5 E5 G5 C6 E6 G6 C7
sox -n -r 22050 -c 1 -b 16 "$tmp/cel_c.wav" synth 0.9 pluck C5 fade q 0.005 0.9 0.6 gain -10
sox -n -r 22050 -c 1 -b 16 "$tmp/cel_e.wav" synth 0.9 pluck E5 fade q 0.005 0.9 0.6 gain -10
sox -n -r 22050 -c 1 -b 16 "$tmp/cel_g.wav" synth 0.9 pluck G5 fade q 0.005 0.9 0.6 gain -10
sox -n -r 22050 -c 1 -b 16 "$tmp/cel_sh.wav" synth 0.9 sine 3136 tremolo 14 90 fade q 0.01 0.9 0.6 gain -22
sox -m "$tmp/cel_c.wav" "$tmp/cel_e.wav" "$tmp/cel_g.wav" "$tmp/cel_sh.wav" "$tmp/cel_chord.wav"
sox "$tmp/cel_run.wav" "$tmp/cel_chord.wav" "$out/celebrate.wav" gain -n -3
