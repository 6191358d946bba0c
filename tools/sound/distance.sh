#!/usr/bin/env bash
# Synthesises the hill course's sounds into content/distance/sound (short mono WAV): coins, fuel, the
# distance award, winning and losing, and a gentle "not yet" for a purchase that cannot be made. Needs sox.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/../../content/distance/sound"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
# shellcheck source=tune.sh
. "$here/tune.sh"

# A coin: the classic two bright dings, the second higher and ringing.
sox -n -r 22050 -c 1 -b 16 "$tmp/coin1.wav" synth 0.07 square 988 gain -14 fade q 0.002 0.07 0.02
sox -n -r 22050 -c 1 -b 16 "$tmp/coin2.wav" synth 0.3 square 1319 gain -14 fade q 0.002 0.3 0.26
sox "$tmp/coin1.wav" "$tmp/coin2.wav" "$out/coin.wav" gain -n -8
# Fuel: three quick rising glugs.
glugs=()
for f in 220 300 400; do
  sox -n -r 22050 -c 1 -b 16 "$tmp/glug$f.wav" synth 0.11 sine "$f:$((f * 2))" fade q 0.005 0.11 0.05 gain -4
  glugs+=("$tmp/glug$f.wav")
done
sox "${glugs[@]}" "$out/fuel.wav" gain -n -4
# The award: a sparkling run up over a little shower of coin dings.
tune_step=0.07
track "$tmp/award_run.wav" pluck -6 C5 E5 G5 C6 E6 G6 C7 - - - -
track "$tmp/award_ding.wav" square -20 - - - - G6 - E7 - G6 - C7
mix "$out/award.wav" "$tmp/award_run.wav" "$tmp/award_ding.wav"
# Winning: a longer fanfare with a beat, ending on a held chord.
tune_step=0.15
track "$tmp/win_top.wav" square -14 G4 G4 G4 C5 - G4 C5 E5 - - -
track "$tmp/win_pluck.wav" pluck -8 G4 G4 G4 C5 - G4 C5 E5 - - -
drums "$tmp/win_beat.wav" k-k-kk-ks--
sox -n -r 22050 -c 1 -b 16 "$tmp/win_c.wav" synth 0.9 pluck C5 fade q 0.005 0.9 0.6 gain -8
sox -n -r 22050 -c 1 -b 16 "$tmp/win_e.wav" synth 0.9 pluck E5 fade q 0.005 0.9 0.6 gain -8
sox -n -r 22050 -c 1 -b 16 "$tmp/win_g.wav" synth 0.9 pluck G5 fade q 0.005 0.9 0.6 gain -8
sox -m "$tmp/win_c.wav" "$tmp/win_e.wav" "$tmp/win_g.wav" "$tmp/win_chord.wav"
sox -m "$tmp/win_top.wav" "$tmp/win_pluck.wav" "$tmp/win_beat.wav" "$tmp/win_run.wav"
sox "$tmp/win_run.wav" "$tmp/win_chord.wav" "$out/win.wav" gain -n -3
# Losing: a soft, slow slide down on a round tone; kind rather than harsh.
tune_step=0.22
track "$tmp/lose_notes.wav" sine -10 G4 E4 C4
sox -n -r 22050 -c 1 -b 16 "$tmp/lose_tail.wav" synth 0.6 sine 262:220 fade q 0.01 0.6 0.45 gain -10
sox "$tmp/lose_notes.wav" "$tmp/lose_tail.wav" "$out/lose.wav" gain -n -6
# Not enough coins: two gentle low boops.
sox -n -r 22050 -c 1 -b 16 "$tmp/deny1.wav" synth 0.12 sine 330 fade q 0.01 0.12 0.06 gain -8 pad 0 0.04
sox -n -r 22050 -c 1 -b 16 "$tmp/deny2.wav" synth 0.16 sine 262 fade q 0.01 0.16 0.1 gain -8
sox "$tmp/deny1.wav" "$tmp/deny2.wav" "$out/deny.wav" gain -n -8
