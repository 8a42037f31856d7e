#!/usr/bin/env bash
# Makes the game's sound clips under content/Audio/ with sox and espeak-ng: the effects and voice
# lines mono 22.05 kHz 16-bit WAV files, the music stereo 44.1 kHz Ogg Vorbis. Run through `./zuno sounds`,
# which installs the two tools first. The voice lines are cut or padded to the lengths the game has
# always timed them by.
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

# The range's shots and what they do, the arena's boosts.
noise "$TMP/shot-crack.wav" 0.18 whitenoise vol 0.5 highpass 2500
tone "$TMP/shot-kick.wav" 0.18 sine 140 0.9
sox -m "$TMP/shot-crack.wav" "$TMP/shot-kick.wav" "$OUT/Sfx/Shot.wav"
noise "$TMP/break-crash.wav" 0.6 pinknoise bandpass 900 1500h vol 0.9
noise "$TMP/break-thud.wav" 0.6 brownnoise lowpass 300 vol 0.9
sox -m "$TMP/break-crash.wav" "$TMP/break-thud.wav" "$OUT/Sfx/Break.wav"
sox -n "${FORMAT[@]}" "$OUT/Sfx/PowerUp.wav" synth 0.6 square 220-880 vol 0.4 lowpass 3000 fade 0.01 0.6 0.2
sox -n "${FORMAT[@]}" "$OUT/Sfx/Freeze.wav" synth 0.8 sine 2600-1800 fade 0.01 0.8 0.5 tremolo 14 50 vol 0.4
melody "$OUT/Sfx/Boing.wav" triangle 0.12 C5 G5
noise "$TMP/kick-slap.wav" 0.2 pinknoise vol 0.5 bandpass 1200 800h
tone "$TMP/kick-thump.wav" 0.2 sine 110 0.9
sox -m "$TMP/kick-slap.wav" "$TMP/kick-thump.wav" "$OUT/Sfx/Kick.wav"

# The level's moments and the buttons.
melody "$OUT/Sfx/LevelEnd.wav" pluck 0.3 C5 E5 G5 C6
melody "$OUT/Sfx/Jingle.wav" pluck 0.18 G4 C5 E5 G5 C6 - -
melody "$OUT/Sfx/Checkpoint.wav" sine 0.3 E5 A5
tone "$OUT/Sfx/Toggle.wav" 0.2 square A5 0.3
tone "$OUT/Sfx/Button.wav" 0.3 sine E5 0.5
melody "$OUT/Sfx/Coin1.wav" square 0.15 B5 E6
melody "$OUT/Sfx/Coin2.wav" square 0.15 A5 D6
melody "$OUT/Sfx/Gem.wav" sine 0.166667 C6 E6 G6
melody "$OUT/Sfx/Key.wav" triangle 0.15 A5 D6 A6 D7

# The dance: the dancers coming together and drifting apart, a step of the heart filling, the
# heart running low, and the dance won and lost at the finish line.
melody "$OUT/Sfx/DanceTogether.wav" sine 0.12 D5 F#5 A5
sox -n "${FORMAT[@]}" "$OUT/Sfx/DanceApart.wav" synth 0.4 triangle 660-220 fade 0.01 0.4 0.25 vol 0.5
melody "$OUT/Sfx/HeartFill.wav" sine 0.09 A5 D6
melody "$OUT/Sfx/HeartLow.wav" square 0.08 E4 - E4 -
melody "$OUT/Sfx/DanceWon.wav" pluck 0.14 D5 F#5 A5 D6 F#6 - -
melody "$OUT/Sfx/DanceLost.wav" triangle 0.3 A4 F4 D4 -

# The music: 44.1 kHz stereo loops of four bars at 120 beats a minute (eight seconds), each a
# sustained chord pad, a legato bass and a plucked lead. Every layer is played twice over and the
# second pass kept, so the notes and the reverb ringing past the loop's end sound again at its
# start: the music player's loop has no seam and no gap.
MUSIC_RATE=44100
MUSIC_FORMAT=(-r "$MUSIC_RATE" -c 2 -b 16 -e signed-integer)
# Ogg Vorbis at quality 4 (about 112 kbit/s): a tenth of the WAV's size and no audible change to
# these soft synth loops. The stream's serial number is the one random thing sox writes into the
# file, and -R fixes it, so the bytes are the same on every run.
MUSIC_QUALITY=4
BAR=2
LOOP=$((4 * BAR))

# layer OUT SHAPE STEP HOLD LEFT RIGHT NOTE...: one loop of notes STEP seconds apart, played twice;
# each note (a name, chord tones joined by +, or - for a rest) sounds HOLD steps long and fades
# into the next one, panned LEFT/RIGHT; peaks at -1 dB.
layer() {
    local out=$1 shape=$2 step=$3 hold=$4 left=$5 right=$6
    shift 6
    local notes=("$@" "$@") parts=() i=0 note
    local seconds fade
    seconds=$(awk -v s="$step" -v h="$hold" 'BEGIN { print s * h }')
    fade=$(awk -v s="$seconds" 'BEGIN { print s * 0.45 }')
    for note in "${notes[@]}"; do
        if [ "$note" != "-" ]; then
            local tones=() tone
            IFS=+ read -r -a tones <<<"$note"
            local synth=()
            for tone in "${tones[@]}"; do synth+=("$shape" "$tone"); done
            sox -n -r "$MUSIC_RATE" -c "${#tones[@]}" -b 16 "$TMP/tones.wav" synth "$seconds" "${synth[@]}"
            sox "$TMP/tones.wav" -c 1 "$TMP/l$i.wav" remix - fade q 0.02 0 "$fade" \
                pad "$(awk -v s="$step" -v i="$i" 'BEGIN { print s * i }')"
            parts+=(-v 0.3 "$TMP/l$i.wav") # up to three notes ring at once
        fi
        i=$((i + 1))
    done
    sox -m "${parts[@]}" -c 2 "$TMP/layer.wav" remix 1v"$left" 1v"$right"
    sox "$TMP/layer.wav" "$out" gain -n -1
}

# music NAME PAD... / BASS... / LEAD...: four chords a bar each, sixteen bass quarter notes and
# thirty-two lead eighths, mixed with a little room and cut to one seamless loop.
music() {
    local name=$1
    shift
    local pad=() bass=() lead=() into=pad n
    for n in "$@"; do
        if [ "$n" = "/" ]; then
            if [ $into = pad ]; then into=bass; else into=lead; fi
            continue
        fi
        case $into in
        pad) pad+=("$n") ;;
        bass) bass+=("$n") ;;
        lead) lead+=("$n") ;;
        esac
    done
    layer "$TMP/$name-pad.wav" triangle "$BAR" 1.15 0.8 0.6 "${pad[@]}"
    layer "$TMP/$name-pad2.wav" sine "$BAR" 1.15 0.6 0.8 "${pad[@]}"
    layer "$TMP/$name-bass.wav" triangle 0.5 1.05 0.7 0.7 "${bass[@]}"
    layer "$TMP/$name-lead.wav" pluck 0.25 3 0.45 0.75 "${lead[@]}"
    # The weights add up to 1, so the sum cannot clip before it is levelled.
    sox -m -v 0.28 "$TMP/$name-pad.wav" -v 0.2 "$TMP/$name-pad2.wav" -v 0.32 "$TMP/$name-bass.wav" \
        -v 0.2 "$TMP/$name-lead.wav" "$TMP/$name-mix.wav" gain -6 lowpass 6000 reverb 30 50 60 gain -n -3
    sox "$TMP/$name-mix.wav" "${MUSIC_FORMAT[@]}" "$TMP/$name.wav" trim "$LOOP" "$LOOP"
    sox "$TMP/$name.wav" -C "$MUSIC_QUALITY" "$OUT/Music/$name.ogg"
}

# The duel: A minor, pushing forward.
music Duel A3+C4+E4 F3+A3+C4 C4+E4+G4 G3+B3+D4 / \
    A2 A2 E2 A2 F2 F2 C3 F2 C3 C3 G2 C3 G2 G2 D3 B2 / \
    A4 - C5 E5 A5 E5 C5 - A4 - C5 F5 A5 F5 C5 - G4 - C5 E5 G5 E5 C5 - G4 - B4 D5 G5 D5 B4 D5
# A calm stage: F major, unhurried.
music Calm F3+A3+C4+E4 A3+C4+E4+G4 A#3+D4+F4+A4 C4+E4+G4+A#4 / \
    F2 F2 F2 C3 A2 A2 A2 E2 A#2 A#2 A#2 F2 C3 C3 C3 G2 / \
    C5 - - - A4 - - - E5 - - - C5 - - - D5 - - - F5 - - - E5 - - - G4 - - -
# The last stage of a run: D minor, building.
music Finale D3+F3+A3 A#2+D3+F3 C3+E3+G3 A2+C#3+E3 / \
    D2 D3 D2 D3 A#1 A#2 A#1 A#2 C2 C3 C2 C3 A1 A2 A1 C#3 / \
    D5 - F5 A5 D6 A5 F5 A5 D5 - F5 A#5 D6 A#5 F5 D5 E5 - G5 C6 E6 C6 G5 E5 E5 - A5 C#6 E6 C#6 A5 E5
# The dance: D major with a bouncing bass.
music Party D4+F#4+A4 B3+D4+F#4 G3+B3+D4 A3+C#4+E4 / \
    D2 D3 A2 D3 B1 B2 F#2 B2 G2 G2 D3 G2 A2 A2 E3 C#3 / \
    F#5 - A5 F#5 D5 - F#5 A5 F#5 - D5 B4 F#5 - D5 - G5 - B5 G5 D5 - B4 D5 E5 - A5 C#6 E5 - C#5 A4
# The bomb arena: E minor, hard driving.
music Arena E3+G3+B3 C3+E3+G3 D3+F#3+A3 B2+D#3+F#3 / \
    E2 E2 E3 E2 C2 C2 C3 C2 D2 D2 D3 D2 B1 B1 B2 D#2 / \
    E5 G5 B5 G5 E5 G5 B5 E6 C5 E5 G5 E5 C5 E5 G5 C6 D5 F#5 A5 F#5 D5 F#5 A5 D6 B4 D#5 F#5 B5 F#5 D#5 B4 D#5
# The menu: C major, easy going.
music Menu C4+E4+G4 A3+C4+E4 F3+A3+C4 G3+B3+D4 / \
    C2 C2 G2 C3 A1 A1 E2 A2 F1 F1 C2 F2 G1 G1 D2 G2 / \
    E5 - G5 - C6 - G5 - E5 - A5 - C6 - A5 - F5 - A5 - C6 - A5 - G5 - B5 - D6 - B5 -

# Every effect peaks at -9 dB, so the four that can meet at a level's end stay clear of clipping.
for f in "$OUT"/Sfx/*.wav; do
    sox "$f" "$TMP/level.wav" gain -n -9
    mv "$TMP/level.wav" "$f"
done

echo "made $(find "$OUT" -name '*.wav' -o -name '*.ogg' | wc -l) clips under content/Audio/"
