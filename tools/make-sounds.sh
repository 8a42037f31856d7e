#!/usr/bin/env bash
# Makes the game's sound clips under content/Audio/ with sox and espeak-ng: mono 22.05 kHz 16-bit
# WAV files. Run through `./zuno sounds`, which installs the two tools first. The voice lines are cut
# or padded to the lengths the game has always timed them by.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT="$ROOT/content/Audio"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
RATE=22050
# Repeatable: the same dither every time, so the files only change when this script does.
sox() { command sox -R "$@"; }
FORMAT=(-r "$RATE" -c 1 -b 16 -e signed-integer)

mkdir -p "$OUT/Voice" "$OUT/Sfx" "$OUT/Music"

# voice NAME SECONDS TEXT PITCH: a spoken line, exactly SECONDS long.
voice() {
    local name=$1 seconds=$2 text=$3 pitch=$4
    espeak-ng -v en-us+m3 -s 190 -p "$pitch" -a 160 -w "$TMP/$name-spoken.wav" "$text"
    sox "$TMP/$name-spoken.wav" "${FORMAT[@]}" "$TMP/$name.wav" silence 1 0.01 1% pad 0 2
    local samples
    samples=$(awk -v s="$seconds" -v r="$RATE" 'BEGIN { printf "%d", s * r + 0.5 }')
    sox "$TMP/$name.wav" "$OUT/Voice/$name.wav" trim 0 "${samples}s" fade 0.005 "${samples}s" 0.04
}

# tone FILE SECONDS SHAPE NOTE [VOLUME]: one note with a short fade in and a longer fade out.
tone() {
    local file=$1 seconds=$2 shape=$3 note=$4 volume=${5:-0.5}
    sox -n "${FORMAT[@]}" "$file" synth "$seconds" "$shape" "$note" fade 0.005 "$seconds" "$(awk -v s="$seconds" 'BEGIN { print s * 0.6 }')" vol "$volume"
}

# melody OUT SHAPE SECONDS NOTE...: the notes one after the other.
melody() {
    local out=$1 shape=$2 seconds=$3
    shift 3
    local parts=() i=0 note
    for note in "$@"; do
        if [ "$note" = "-" ]; then
            sox -n "${FORMAT[@]}" "$TMP/m$i.wav" trim 0 "$seconds"
        else
            tone "$TMP/m$i.wav" "$seconds" "$shape" "$note"
        fi
        parts+=("$TMP/m$i.wav")
        i=$((i + 1))
    done
    sox "${parts[@]}" "$out"
}

voice Hey1 0.8 "Hey!" 55
voice Hey2 0.9 "Hah!" 45
voice Hey3 0.7 "Hiya!" 65
voice Ouch 0.6 "Ouch!" 50

# noise FILE SECONDS COLOUR EFFECT...: a burst of noise shaped by sox effects, fading out.
noise() {
    local file=$1 seconds=$2 colour=$3
    shift 3
    sox -n "${FORMAT[@]}" "$file" synth "$seconds" "$colour" "$@" fade 0.002 "$seconds" "$(awk -v s="$seconds" 'BEGIN { print s * 0.8 }')"
}

# The fighting styles' sounds when a style is chosen.
noise "$TMP/punch-air.wav" 0.4 brownnoise lowpass 900 vol 0.9
tone "$TMP/punch-thump.wav" 0.4 sine 70 0.8
sox -m "$TMP/punch-air.wav" "$TMP/punch-thump.wav" "$OUT/Sfx/Punch.wav"
noise "$OUT/Sfx/Chop.wav" 0.4 pinknoise highpass 1500 bend 0,-600,0.3 vol 0.7
tone "$OUT/Sfx/Stomp.wav" 0.5 sine 55 0.9
noise "$OUT/Sfx/Hit1.wav" 0.3 brownnoise lowpass 1200 vol 0.9
noise "$OUT/Sfx/Hit2.wav" 0.3 pinknoise lowpass 700 vol 0.9
noise "$OUT/Sfx/Explosion.wav" 1.0 brownnoise lowpass 400 vol 1.0
noise "$OUT/Sfx/Thunder.wav" 2.5 brownnoise lowpass 250 tremolo 3 60 vol 1.0
noise "$OUT/Sfx/Cheer.wav" 1.5 pinknoise bandpass 1800 1200h tremolo 9 40 vol 0.6
sox -n "${FORMAT[@]}" "$OUT/Sfx/SlowMotionIn.wav" synth 0.8 sine 900-180 fade 0.01 0.8 0.3 vol 0.5
melody "$OUT/Sfx/HeartBeat.wav" sine 0.3 A1 C2 - -

# The level's moments and the buttons.
melody "$OUT/Sfx/LevelEnd.wav" pluck 0.3 C5 E5 G5 C6
melody "$OUT/Sfx/Checkpoint.wav" sine 0.3 E5 A5
tone "$OUT/Sfx/Toggle.wav" 0.2 square A5 0.3
tone "$OUT/Sfx/Button.wav" 0.3 sine E5 0.5
melody "$OUT/Sfx/Coin1.wav" square 0.15 B5 E6
melody "$OUT/Sfx/Coin2.wav" square 0.15 A5 D6
melody "$OUT/Sfx/Gem.wav" sine 0.166667 C6 E6 G6
melody "$OUT/Sfx/Key.wav" triangle 0.15 A5 D6 A6 D7

# music NAME SECONDS BASS... / LEAD...: an eight-beat bass under a sixteen-step lead at 120 beats a
# minute, repeated to SECONDS; the music player loops it.
music() {
    local name=$1 seconds=$2
    shift 2
    local bass=() lead=() into=bass
    for n in "$@"; do
        if [ "$n" = "/" ]; then into=lead; continue; fi
        if [ $into = bass ]; then bass+=("$n"); else lead+=("$n"); fi
    done
    melody "$TMP/$name-bass.wav" triangle 0.5 "${bass[@]}"
    melody "$TMP/$name-lead.wav" pluck 0.25 "${lead[@]}"
    sox -m -v 0.9 "$TMP/$name-bass.wav" -v 0.6 "$TMP/$name-lead.wav" "${FORMAT[@]}" "$TMP/$name-bar.wav"
    sox "$TMP/$name-bar.wav" "$OUT/Music/$name.wav" repeat $((seconds / 4 - 1)) trim 0 "$((seconds * RATE))s"
}
music Duel 8 C3 C3 G2 G2 A2 A2 F2 G2 / E4 G4 C5 G4 D4 G4 B4 G4 C4 E4 A4 E4 C4 F4 A4 B4
music Calm 8 F2 F2 C3 C3 D3 D3 A2 C3 / A4 - C5 - G4 - E4 - F4 - A4 - G4 - - -
music Finale 8 A2 A2 E2 E2 F2 G2 A2 A2 / A4 C5 E5 C5 G4 B4 D5 B4 F4 A4 C5 A4 E4 A4 C5 E5
music Party 8 D3 D3 A2 A2 B2 B2 G2 A2 / F#4 A4 D5 A4 E4 A4 C#5 A4 D4 F#4 B4 F#4 D4 G4 B4 C#5

# Every effect peaks at -9 dB, so the four that can meet at a level's end stay clear of clipping.
for f in "$OUT"/Sfx/*.wav; do
    sox "$f" "$TMP/level.wav" gain -n -9
    mv "$TMP/level.wav" "$f"
done

echo "made $(find "$OUT" -name '*.wav' | wc -l) clips under content/Audio/"
