#!/usr/bin/env bash
# Writes the game's sounds to data/Sounds: fifteen short effects and two music loops, every one
# synthesized with sox (no recordings, no outside samples), plus the folder's LICENSE.txt.
#
# Output: 16-bit PCM WAV, mono, 22050 Hz (the headless backend reads WAV headers for clip lengths).
# Levels: effects peak between -4 and -8 dBFS (the soft miss at -12), music at -14 dBFS, so effects
# sit above the music.
# The loops start and end in silence (their first and last chords fade), so the seam never clicks.
# Runs are repeatable: sox -R seeds the noise and pluck generators, -D turns dither off, and the
# intermediate files are 32-bit float so mixing many voices loses nothing before the final write.
#
# Usage: tools/make_sounds.sh            (needs sox: apt-get install -y sox)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT="$ROOT/data/Sounds"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

command -v sox >/dev/null || { echo "make_sounds.sh: sox is missing (apt-get install -y sox)" >&2; exit 1; }

RATE=22050
SOX=(sox -R -D -V1)
FINAL=(-r "$RATE" -c 1 -b 16 -e signed-integer)  # what the game loads
WORK=(-r "$RATE" -c 1 -b 32 -e floating-point)   # intermediates

mkdir -p "$OUT"

# MIDI note number -> Hz.
hz() { awk -v n="$1" 'BEGIN { printf "%.4f", 440 * 2 ^ ((n - 69) / 12) }'; }

# voices N FILE FORMAT EFFECTS...: N synth voices on N channels (mixed to one by a remix effect);
# FORMAT names the array of output options, FINAL or WORK. The voices are made at SYNTH_RATE when
# it is set (sox plucks only at 44.1 kHz and up) and resampled on the way out.
voices() {
  local n=$1 file=$2 fmt=$3
  shift 3
  local -n f=$fmt
  "${SOX[@]}" -r "${SYNTH_RATE:-$RATE}" -c "$n" -n "${f[@]}" "$file" "$@"
}

# silence FILE SECONDS
silence() { "${SOX[@]}" -n "${WORK[@]}" "$1" trim 0 "$2"; }

# ---------------------------------------------------------------------------------------------
# Effects
# ---------------------------------------------------------------------------------------------

# Key click: a 25 ms soft tick, filtered noise with a faint high partial.
voices 2 "$OUT/sfx_key_click.wav" FINAL synth 0.025 pinknoise sine 2400 remix 1v0.7,2v0.3 \
  highpass 1200 lowpass 7000 fade q 0.001 0.025 0.023 gain -n -8

# Button click: a short two-partial knock that drops in pitch.
voices 2 "$OUT/sfx_btn_click.wav" FINAL synth 0.06 sine 1500-800 triangle 750-400 remix 1v0.6,2v0.4 \
  fade q 0.002 0.06 0.055 gain -n -6

# Select: a bright rising blip.
voices 2 "$OUT/sfx_block_select.wav" FINAL synth 0.11 triangle 660-1320 sine 1320-2640 remix 1v0.8,2v0.2 \
  lowpass 6000 fade h 0.004 0.11 0.07 gain -n -6

# Unselect: a soft falling blip, lower and duller than select.
voices 1 "$OUT/sfx_block_unselect.wav" FINAL synth 0.12 sine 880-440 \
  lowpass 3000 fade h 0.005 0.12 0.08 gain -n -8

# Ignition: a fizzing sparkle, high noise and a rising whistle under a fast tremolo.
voices 2 "$OUT/sfx_block_ignition.wav" FINAL synth 0.45 whitenoise sine 1800-3600 remix 1v0.45,2v0.55 \
  highpass 900 tremolo 24 60 fade h 0.01 0.45 0.3 gain -n -7

# Crush: a crunchy pop, dark noise over a falling buzz.
voices 2 "$OUT/sfx_block_crush.wav" FINAL synth 0.28 brownnoise square 220-55 remix 1v0.7,2v0.3 \
  lowpass 3000 overdrive 8 fade q 0.002 0.28 0.26 gain -n -5

# Create: a soft plucked C5.
SYNTH_RATE=44100 voices 1 "$OUT/sfx_block_create.wav" FINAL synth 0.35 pluck "$(hz 72)" \
  lowpass 4000 fade q 0.002 0.35 0.15 gain -n -8

# Land: a short low thud.
voices 2 "$OUT/sfx_block_land.wav" FINAL synth 0.14 sine 150-45 brownnoise remix 1v0.85,2v0.15 \
  lowpass 600 fade q 0.002 0.14 0.12 gain -n -6

# Miss: a soft, muffled bonk that falls a few semitones, for a word that matches no block. It is
# the quietest effect (-12 dBFS): a miss is told, not scolded.
voices 2 "$OUT/sfx_miss.wav" FINAL synth 0.2 sine 330-196 triangle 165-98 remix 1v0.7,2v0.3 \
  lowpass 900 fade h 0.008 0.2 0.14 gain -n -12

# Level up: a rising C major arpeggio, the top note held.
lvl=()
i=0
for note in 72 76 79 84; do
  len=0.45
  [ "$note" = 84 ] && len=0.75
  decay=$(awk -v l="$len" 'BEGIN { print l - 0.01 }')
  start=$(awk -v i="$i" 'BEGIN { print i * 0.09 }')
  SYNTH_RATE=44100 voices 2 "$TMP/lvl$i.wav" WORK synth "$len" pluck "$(hz "$note")" triangle "$(hz "$note")" \
    remix 1v0.6,2v0.4 lowpass 5000 fade q 0.003 "$len" "$decay" pad "$start"
  lvl+=("$TMP/lvl$i.wav")
  i=$((i + 1))
done
"${SOX[@]}" -m "${lvl[@]}" "${FINAL[@]}" "$OUT/sfx_levelup.wav" gain -n -5

# Trophy: a bell fanfare over the level-up's pluck, G5 B5 D6 and a held G6, each note with its
# octave ringing above it, so it is heard over a level-up or a clearing in the same moment.
tro=()
i=0
for note in 79 83 86 91; do
  len=0.4
  [ "$note" = 91 ] && len=0.9
  decay=$(awk -v l="$len" 'BEGIN { print l - 0.02 }')
  start=$(awk -v i="$i" 'BEGIN { print i * 0.075 }')
  voices 3 "$TMP/tro$i.wav" WORK synth "$len" sine "$(hz "$note")" sine "$(hz $((note + 12)))" triangle "$(hz "$note")" \
    remix 1v0.55,2v0.2,3v0.25 lowpass 7000 fade q 0.002 "$len" "$decay" pad "$start"
  tro+=("$TMP/tro$i.wav")
  i=$((i + 1))
done
"${SOX[@]}" -m "${tro[@]}" "${FINAL[@]}" "$OUT/sfx_trophy.wav" gain -n -6

# Shuffle: a swish, band-limited noise that swells and fades with a sweeping phaser.
voices 1 "$OUT/sfx_shuffle.wav" FINAL synth 0.4 pinknoise highpass 700 lowpass 6000 \
  phaser 0.6 0.66 3 0.6 2 -t fade h 0.18 0.4 0.22 gain -n -8

# Item boom: a low explosion, rumbling noise and a falling sub tone with a short room.
voices 2 "$TMP/boom.wav" WORK synth 0.9 brownnoise sine 90-30 remix 1v0.6,2v0.4 \
  lowpass 900 overdrive 6 fade q 0.003 0.9 0.85 reverb 30 50 60
"${SOX[@]}" "$TMP/boom.wav" "${FINAL[@]}" "$OUT/sfx_item_boom.wav" fade q 0 0.9 0.3 gain -n -4

# Item clock: ding-ding, two bell strikes of G6 with their overtones.
voices 3 "$TMP/ding.wav" WORK synth 0.4 sine "$(hz 91)" sine "$(hz 103)" sine "$(hz 110)" remix 1v0.65,2v0.25,3v0.1 \
  fade q 0.002 0.4 0.38
"${SOX[@]}" "$TMP/ding.wav" "$TMP/ding2.wav" pad 0.18
"${SOX[@]}" -m "$TMP/ding.wav" "$TMP/ding2.wav" "${FINAL[@]}" "$OUT/sfx_item_clock.wav" gain -n -6

# Item colour: a shimmering upward sweep of three partials with chorus.
voices 3 "$OUT/sfx_item_color.wav" FINAL synth 0.7 sine 700-2100 sine 1050-3150 triangle 1400-4200 \
  remix 1v0.5,2v0.3,3v0.2 tremolo 14 50 chorus 0.7 0.9 55 0.4 0.25 2 -t fade h 0.05 0.7 0.35 gain -n -7

# ---------------------------------------------------------------------------------------------
# Music
# ---------------------------------------------------------------------------------------------

# pad_chord FILE SECONDS FADE_IN FADE_OUT NOTE...: a warm pad, each note a sine pair detuned
# by under a hertz (a slow beat) over a quiet triangle an octave below the first note.
pad_chord() {
  local file=$1 len=$2 fin=$3 fout=$4
  shift 4
  local tones=() mix=() ch=1 n
  for n in "$@"; do
    local f
    f=$(hz "$n")
    tones+=(sine "$f" sine "$(awk -v f="$f" 'BEGIN { printf "%.4f", f + 0.6 }')")
    mix+=("${ch}v0.16" "$((ch + 1))v0.16")
    ch=$((ch + 2))
  done
  tones+=(triangle "$(hz $(($1 - 12)))")
  mix+=("${ch}v0.12")
  local IFS=,
  voices "$ch" "$file" WORK synth "$len" "${tones[@]}" remix "${mix[*]}" lowpass 1800 \
    fade h "$fin" "$len" "$fout"
}

# pluck_note FILE SECONDS NOTE [DECAY]: a soft plucked note that has died away by its end; note 0 rests.
pluck_note() {
  local file=$1 len=$2 note=$3 decay=${4:-0.5}
  if [ "$note" = 0 ]; then
    silence "$file" "$len"
  else
    SYNTH_RATE=44100 voices 2 "$file" WORK synth "$len" pluck "$(hz "$note")" sine "$(hz "$note")" \
      remix 1v0.75,2v0.25 lowpass 3200 fade q 0.004 "$len" "$decay"
  fi
}

# mix_at OUT LENGTH FILE START [FILE START...]: the files placed at their start times, mixed.
mix_at() {
  local out=$1 len=$2
  shift 2
  local placed=() k=0
  while [ $# -gt 0 ]; do
    "${SOX[@]}" "$1" "${WORK[@]}" "$TMP/placed$k.wav" pad "$2"
    placed+=("$TMP/placed$k.wav")
    k=$((k + 1))
    shift 2
  done
  "${SOX[@]}" -m "${placed[@]}" "${WORK[@]}" "$out" trim 0 "$len"
  rm -f "${placed[@]}"
}

# chord_track OUT PREFIX BAR CROSSFADE FIRST_FADE_IN LAST_FADE_OUT CHORD...: one pad chord per bar,
# each crossfading into the next. The first chord rises out of silence at 0 and the last one has
# fallen back into it at the very end, so the loop's seam is silent on both sides.
chord_track() {
  local out=$1 prefix=$2 bar=$3 xf=$4 firstIn=$5 lastOut=$6
  shift 6
  local count=$# i=0 args=() chord start len fin fout
  for chord in "$@"; do
    read -r start len fin fout < <(awk -v i="$i" -v n="$count" -v b="$bar" -v x="$xf" \
      -v fi="$firstIn" -v lo="$lastOut" '
      BEGIN {
        s = (i == 0) ? 0 : i * b - x / 2
        e = (i == n - 1) ? n * b : (i + 1) * b + x / 2
        print s, e - s, (i == 0) ? fi : x, (i == n - 1) ? lo : x
      }')
    # shellcheck disable=SC2086
    pad_chord "$TMP/$prefix$i.wav" "$len" "$fin" "$fout" $chord
    args+=("$TMP/$prefix$i.wav" "$start")
    i=$((i + 1))
  done
  mix_at "$out" "$(awk -v n="$count" -v b="$bar" 'BEGIN { print n * b }')" "${args[@]}"
}

# --- Title: slow and calm, 8 chords of 4 s (32 s), C Am F G C Em F G, a plucked tune in quarters.
TITLE_CHORDS=("60 64 67" "57 60 64" "57 60 65" "55 59 62" "60 64 67" "55 59 64" "57 60 65" "55 59 62")
TITLE_TUNE=(
  76 74 72 0    72 76 81 79   77 76 72 0    74 79 77 74
  76 79 84 83   79 76 71 0    72 77 76 74   74 71 67 0
)
TITLE_LEN=$((4 * ${#TITLE_CHORDS[@]}))
chord_track "$TMP/title_pad.wav" tpad 4 0.6 0.2 0.8 "${TITLE_CHORDS[@]}"

notes=()
for i in "${!TITLE_TUNE[@]}"; do
  pluck_note "$TMP/tn$i.wav" 1 "${TITLE_TUNE[$i]}" 0.6
  notes+=("$TMP/tn$i.wav")
done
"${SOX[@]}" "${notes[@]}" "${WORK[@]}" "$TMP/title_tune.wav" echo 0.8 0.7 350 0.22 trim 0 "$TITLE_LEN"

"${SOX[@]}" -m -v 1.0 "$TMP/title_pad.wav" -v 0.55 "$TMP/title_tune.wav" "${FINAL[@]}" "$OUT/bgm_title.wav" \
  fade h 0.02 "$TITLE_LEN" 0.3 gain -n -14

# --- Game: livelier, 12 bars of 2.4 s (100 beats a minute, 28.8 s), Am F C G Am F C G Dm F G E,
# eighth-note plucked arpeggios over a soft pad, a bass on the half bars and a faint brush on 2 and 4.
GAME_CHORDS=("57 60 64" "57 60 65" "55 60 64" "55 59 62" "57 60 64" "57 60 65" "55 60 64" "55 59 62"
  "57 62 65" "57 60 65" "55 59 62" "56 59 64")
GAME_ROOTS=(45 41 48 43 45 41 48 43 38 41 43 40)
GAME_LEN=$(awk -v n=${#GAME_CHORDS[@]} 'BEGIN { print 2.4 * n }')
EIGHTH=0.3
chord_track "$TMP/game_pad.wav" gpad 2.4 0.3 0.1 0.5 "${GAME_CHORDS[@]}"

# Arpeggio: chord tones an octave up, up and back down; the very last eighth rests.
notes=()
k=0
for i in "${!GAME_CHORDS[@]}"; do
  read -r a b c <<<"${GAME_CHORDS[$i]}"
  pattern=($((a + 12)) $((b + 12)) $((c + 12)) $((a + 24)) $((c + 12)) $((b + 12)) $((a + 12)) $((b + 12)))
  [ "$i" = $((${#GAME_CHORDS[@]} - 1)) ] && pattern[7]=0
  for n in "${pattern[@]}"; do
    pluck_note "$TMP/ga$k.wav" "$EIGHTH" "$n" 0.2
    notes+=("$TMP/ga$k.wav")
    k=$((k + 1))
  done
done
"${SOX[@]}" "${notes[@]}" "${WORK[@]}" "$TMP/game_arp.wav" trim 0 "$GAME_LEN"

# Bass: the root twice a bar, a rounded triangle that fades within its half bar.
notes=()
k=0
for root in "${GAME_ROOTS[@]}"; do
  for _ in 1 2; do
    voices 2 "$TMP/gb$k.wav" WORK synth 1.2 triangle "$(hz "$root")" sine "$(hz "$root")" remix 1v0.4,2v0.6 \
      lowpass 500 fade q 0.01 1.2 1.0
    notes+=("$TMP/gb$k.wav")
    k=$((k + 1))
  done
done
"${SOX[@]}" "${notes[@]}" "${WORK[@]}" "$TMP/game_bass.wav" trim 0 "$GAME_LEN"

# Brush: a soft noise tick on beats 2 and 4 of every bar.
voices 1 "$TMP/brush.wav" WORK synth 0.06 pinknoise highpass 4000 fade q 0.002 0.06 0.055
silence "$TMP/beat_rest.wav" 0.6
silence "$TMP/brush_rest.wav" 0.54
"${SOX[@]}" "$TMP/beat_rest.wav" "$TMP/brush.wav" "$TMP/brush_rest.wav" "$TMP/half_bar.wav"
parts=()
for _ in $(seq 1 $((${#GAME_CHORDS[@]} * 2))); do parts+=("$TMP/half_bar.wav"); done
"${SOX[@]}" "${parts[@]}" "${WORK[@]}" "$TMP/game_brush.wav" trim 0 "$GAME_LEN"

"${SOX[@]}" -m -v 1.0 "$TMP/game_pad.wav" -v 0.5 "$TMP/game_arp.wav" -v 0.8 "$TMP/game_bass.wav" \
  -v 0.12 "$TMP/game_brush.wav" "${FINAL[@]}" "$OUT/bgm_game.wav" fade h 0.02 "$GAME_LEN" 0.3 gain -n -14

# ---------------------------------------------------------------------------------------------
{
  cat <<'EOF'
The sounds in this folder were generated by tools/make_sounds.sh with SoX (every sample
synthesized by the script; no recordings or outside samples are used).
They are our own work, released under the same terms as the game's code:
CC0-1.0 / public domain dedication.

Files:
EOF
  (cd "$OUT" && find . -maxdepth 1 -name '*.wav' | sed 's|^\./||' | LC_ALL=C sort | sed 's/^/  /')
} >"$OUT/LICENSE.txt"

echo "make_sounds.sh: wrote $(find "$OUT" -name '*.wav' | wc -l) clips to $OUT"
