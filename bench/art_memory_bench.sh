#!/bin/sh
# Peak memory of glyphorama-art on large and hostile pictures, alone and in
# batches, as /usr/bin/time -v measures a whole run: GIFs of 30 KB whose
# header claims 11000 x 11000 pixels (and one 639 x 65535), a real 4000 x 4000 GIF, 108 MB
# bitmaps of 6000 x 6000 and an 8000 x 8000 baseline JPEG. Each figure is
# also given as a ratio to a 640 x 480 JPEG's run, measured first. The
# goals: a batch under 256 MB, one picture under 64 MB plus its file's size.
#   art_memory_bench.sh GLYPHORAMA_ART PICTURE_FOLDER
set -eu
art=$(readlink -f "$1")
dir=$2
mkdir -p "$dir"
cd "$dir"

# A GIF whose screen claims width x height, its one frame a single pixel,
# padded with a comment so that its data could fill the screen.
claim_gif() {
  python3 - "$1" "$2" "$3" <<'PY'
import struct, sys
w, h, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
head = b"GIF89a" + struct.pack("<HH", w, h) + bytes([0xF7, 0, 0]) + bytes([255, 255, 255]) * 256
comment = b"\x21\xFE" + (bytes([255]) + b"x" * 255) * (w * h // 4096 // 255 + 1) + b"\x00"
# Clear, index 0, end: 9-bit codes 256, 0, 257.
data = bytes([0x00, 0x01, 0x04, 0x04])
frame = b"\x2C" + struct.pack("<HHHH", 0, 0, 1, 1) + b"\x00\x08" + bytes([len(data)]) + data + b"\x00"
open(path, "wb").write(head + comment + frame + b"\x3B")
PY
}

[ -s reference.jpg ] || convert -size 640x480 plasma:fractal -quality 90 reference.jpg
[ -s claim-00.gif ] || for i in $(seq -w 0 29); do claim_gif 11000 11000 claim-$i.gif; done
# Tall and narrow: decoded at 100 columns wide, its art far taller than wide.
[ -s needle.gif ] || claim_gif 639 65535 needle.gif
[ -s real-00.gif ] || {
  convert -size 4000x4000 plasma:fractal -colors 64 real-00.gif
  for i in $(seq -w 1 11); do cp real-00.gif real-$i.gif; done
}
[ -s large-0.bmp ] || {
  convert -size 6000x6000 plasma:fractal -depth 8 BMP3:large-0.bmp
  for i in 1 2 3 4 5; do cp large-0.bmp large-$i.bmp; done
}
[ -s large-00.jpg ] || {
  convert -size 8000x8000 plasma:fractal -quality 90 large-00.jpg
  for i in $(seq -w 1 11); do cp large-00.jpg large-$i.jpg; done
}

# Peak RSS in MB of one run (standard output dropped).
peak() {
  /usr/bin/time -v "$art" -c 100 "$@" 2>&1 >/dev/null |
    awk '/Maximum resident set size/ {printf "%.1f", $NF / 1024}'
}
megabytes() { du -m "$1" | cut -f1; }

reference=$(peak reference.jpg)
echo "glyphorama-art peak memory, $(nproc) cores (reference: a 640 x 480 JPEG, $reference MB)"
printf '%-40s %12s %8s %14s\n' run "peak RSS MB" ratio "goal MB"
row() {
  label=$1 goal=$2
  shift 2
  value=$(peak "$@")
  printf '%-40s %12s %8s %14s\n' "$label" "$value" \
    "$(awk -v v="$value" -v r="$reference" 'BEGIN {printf "%.1f", v / r}')" "$goal"
}
row "1 GIF claiming 11000 x 11000 (30 KB)" "< 64" claim-00.gif
row "30 GIFs claiming 11000 x 11000" "< 256" claim-*.gif
row "1 GIF claiming 639 x 65535 (11 KB)" "< 64" needle.gif
row "1 GIF of 4000 x 4000 ($(megabytes real-00.gif) MB)" "< $((64 + $(megabytes real-00.gif)))" real-00.gif
row "12 GIFs of 4000 x 4000" "< 256" real-*.gif
row "1 bitmap of 6000 x 6000 ($(megabytes large-0.bmp) MB)" "< $((64 + $(megabytes large-0.bmp)))" large-0.bmp
row "6 bitmaps of 6000 x 6000" "< 256" large-*.bmp
row "1 JPEG of 8000 x 8000 ($(megabytes large-00.jpg) MB)" "< $((64 + $(megabytes large-00.jpg)))" large-00.jpg
row "12 JPEGs of 8000 x 8000" "< 256" large-*.jpg
row "all of them at once" "< 256" claim-*.gif real-*.gif large-*.bmp large-*.jpg
