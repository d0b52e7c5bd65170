#!/bin/sh
# Makes the JPEG samples of the orientation tests: one photo stored with
# each EXIF orientation 1 to 8 in both byte orders (NAME.jpg), each with
# ImageMagick's upright decode of it as a binary PPM beside it (NAME.ppm).
# ImageMagick rewrites the orientation of a file that has an EXIF profile,
# so the photo is first given one holding orientation 1. Needs ImageMagick.
# Writes into the folder given; the build makes them once per build tree.
set -eu
out=$1
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Wider than high and of odd size, so that a wrong turn shows in the size
# and a wrong mirror in the pixels.
convert rose: -resize 27x16! -quality 100 -sampling-factor 1x1 "$work/photo.jpg"
# exif_segment II|MM: an APP1 segment whose first directory holds
# orientation 1 alone.
exif_segment() {
  printf '\377\341\0\42Exif\0\0'
  if [ "$1" = II ]; then
    printf 'II\52\0\10\0\0\0\1\0\22\1\3\0\1\0\0\0\1\0\0\0\0\0\0\0'
  else
    printf 'MM\0\52\0\0\0\10\0\1\1\22\0\3\0\0\0\1\0\1\0\0\0\0\0\0'
  fi
}
n=0
for order in II MM; do
  { printf '\377\330'; exif_segment $order; tail -c +3 "$work/photo.jpg"; } > "$work/$order.jpg"
  n=1
  for name in TopLeft TopRight BottomRight BottomLeft LeftTop RightTop RightBottom LeftBottom; do
    sample="$out/orientation_${n}_$order"
    convert "$work/$order.jpg" -orient $name -quality 100 -sampling-factor 1x1 "$sample.jpg"
    convert "$sample.jpg" -auto-orient -depth 8 "$sample.ppm"
    n=$((n + 1))
  done
done
