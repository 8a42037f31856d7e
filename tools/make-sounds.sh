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

tone "$OUT/Sfx/Option.wav" 0.09 square A5 0.3
melody "$OUT/Sfx/Win.wav" pluck 0.13 C5 E5 G5 C6
melody "$OUT/Sfx/Lose.wav" triangle 0.22 G4 E4 C4
melody "$OUT/Sfx/Coin.wav" square 0.07 B5 E6
melody "$OUT/Sfx/Gem.wav" sine 0.08 C6 E6 G6
melody "$OUT/Sfx/Key.wav" triangle 0.06 A5 D6 A6 D7

# A four-second loop at 120 beats a minute: a bass on the beats under a lead on the half beats.
melody "$TMP/bass.wav" triangle 0.5 C3 C3 G2 G2 A2 A2 F2 G2
melody "$TMP/lead.wav" pluck 0.25 E4 G4 C5 G4 D4 G4 B4 G4 C4 E4 A4 E4 C4 F4 A4 B4
sox -m -v 0.9 "$TMP/bass.wav" -v 0.6 "$TMP/lead.wav" "${FORMAT[@]}" "$OUT/Music/Stage.wav" trim 0 "$((4 * RATE))s"

echo "made $(find "$OUT" -name '*.wav' | wc -l) clips under content/Audio/"
