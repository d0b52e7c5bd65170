#!/bin/sh
# make-orientation-pictures.sh OUT: the photos of the orientation scenarios,
# one stored with each EXIF orientation 1 to 8 (orientation-N.jpg). Each
# holds the same stored pixels, an 80 x 40 white picture with a black 20 x 20
# block in its top-left corner, so the corner the block shows in, and the
# shown size, tell how the picture was turned. ImageMagick makes the JPEG;
# the orientation goes into an APP1 segment put right after its start.
set -eu
out=$1
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert -size 80x40 xc:white -fill black -draw "rectangle 0,0 19,19" -type TrueColor \
        -quality 95 -sampling-factor 1x1 "$work/stored.jpg"
for n in 1 2 3 4 5 6 7 8; do
  # "Exif", a little-endian header, one directory entry: tag 0x0112
  # (orientation), a SHORT of value n.
  { printf '\377\330\377\341\0\42Exif\0\0II\52\0\10\0\0\0\1\0\22\1\3\0\1\0\0\0'
    printf "\\$(printf '%03o' "$n")"
    printf '\0\0\0\0\0\0\0'
    tail -c +3 "$work/stored.jpg"; } > "$work/orientation-$n.jpg"
  mv "$work/orientation-$n.jpg" "$out/orientation-$n.jpg"
done
