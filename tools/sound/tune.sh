# Shared helpers of the sound scripts; source it after setting $out (the output folder) and $tmp (a
# scratch folder the caller removes). Every file is mono 16-bit WAV at 22050 Hz.

# Length of one note (an eighth at 132 beats a minute) and the level of the melody.
tune_step=0.227
tune_gain=-10

# track FILE VOICE GAIN NOTE...: a part from note names (C4, F#5...), one note per eighth, "-" a rest;
# VOICE is a sox synth type (pluck, square, sine...).
track() {
  local file=$1 voice=$2 gain=$3
  shift 3
  local parts=() i=0 base
  base="$tmp/$(basename "${file%.wav}")"
  for n in "$@"; do
    if [ "$n" = "-" ]; then
      sox -n -r 22050 -c 1 -b 16 "$base-$i.wav" trim 0 "$tune_step"
    else
      sox -n -r 22050 -c 1 -b 16 "$base-$i.wav" synth "$tune_step" "$voice" "$n" \
        fade q 0.005 "$tune_step" 0.12 gain "$gain"
    fi
    parts+=("$base-$i.wav")
    i=$((i + 1))
  done
  sox "${parts[@]}" "$file"
}

# tune NAME NOTE...: a plucked melody written to $out/NAME.wav.
tune() {
  local name=$1
  shift
  track "$out/$name.wav" pluck "$tune_gain" "$@"
}

# drums FILE PATTERN...: one step per eighth: k a kick, h a hi-hat, s a snare-like clap, - a rest; the
# pattern may be given in several words (spaces are ignored).
drums() {
  local file=$1 pattern parts=() i=0 base hit
  pattern=$(printf '%s' "${@:2}")
  base="$tmp/$(basename "${file%.wav}")"
  for ((i = 0; i < ${#pattern}; i++)); do
    case "${pattern:i:1}" in
      k) hit=(0.16 sine 110:45 fade q 0.002 0.16 0.14 gain -12) ;;
      h) hit=(0.05 whitenoise gain -22 highpass 6000 fade q 0.001 0.05 0.04) ;;
      s) hit=(0.12 pinknoise gain -16 bandpass 1800 1.2q fade q 0.002 0.12 0.1) ;;
      *) hit=() ;;
    esac
    if [ ${#hit[@]} -eq 0 ]; then
      sox -n -r 22050 -c 1 -b 16 "$base-$i.wav" trim 0 "$tune_step"
    else
      # Pad a short hit out to the step; cut a long one (a kick at a fast tempo) down to it.
      sox -n -r 22050 -c 1 -b 16 "$base-$i.wav" synth "${hit[@]}" \
        pad 0 "$(awk -v a="$tune_step" -v b="${hit[0]}" 'BEGIN { print (a > b) ? a - b : 0 }')" \
        trim 0 "$tune_step"
    fi
    parts+=("$base-$i.wav")
  done
  sox "${parts[@]}" "$file"
}

# mix FILE PART...: lays the parts over one another (each at its own level) and normalises to -3 dB.
mix() {
  local file=$1
  shift
  sox -m "$@" "$file" gain -n -3
}
