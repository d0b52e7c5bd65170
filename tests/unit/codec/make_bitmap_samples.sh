#!/bin/sh
# Makes the bitmap samples of the bitmap reader tests: files of each kind
# ImageMagick writes, each with ImageMagick's own decode of it as a binary
# PPM beside it (NAME.bmp, NAME.ppm). Needs ImageMagick. Writes into the
# folder given; the build makes them once per build tree.
set -eu
out=$1
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A photograph of odd size, so that rows need padding at every bit count.
convert rose: -resize 37x23! "$work/source.ppm"
src="$work/source.ppm"
# A falling alpha across the picture: the reader shows colour as stored.
alpha="-alpha on -channel A -fx i/w +channel"
# make NAME FORMAT OPTIONS...: FORMAT is BMP2 (core header), BMP3 (info
# header) or BMP (version 5 header).
make() {
  name=$1
  format=$2
  shift 2
  convert "$src" "$@" "$format:$out/$name.bmp"
}
make core_1 BMP2 -monochrome
make core_4 BMP2 -colors 16
make core_8 BMP2 -colors 200
make core_24 BMP2 -type TrueColor
make info_1 BMP3 -monochrome
make info_4 BMP3 -colors 16 -compress None
make info_8 BMP3 -colors 200 -compress None
make info_24 BMP3 -type TrueColor
make info_32 BMP3 $alpha -define bmp3:alpha=true
make rle_8 BMP3 -colors 200 -compress RLE
make v5_4 BMP -colors 16 -compress None
make v5_8 BMP -colors 200 -compress None
make v5_24 BMP -type TrueColor
make v5_32_bitfields BMP $alpha
make v5_rgb565 BMP -define bmp:subtype=RGB565
make v5_rgb555 BMP -define bmp:subtype=RGB555
make v5_argb4444 BMP $alpha -define bmp:subtype=ARGB4444
make v5_argb1555 BMP $alpha -define bmp:subtype=ARGB1555
for f in "$out"/*.bmp; do
  convert "$f" -alpha off -depth 8 "${f%.bmp}.ppm"
done
