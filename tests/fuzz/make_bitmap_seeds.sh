#!/bin/sh
# Makes the seed inputs of fuzz_bitmap: a tiny bitmap of each header, bit
# count and storage the reader reads. Needs ImageMagick. Writes into the
# folder given (default: seeds); the committed corpus is these seeds after
# a libFuzzer merge.
set -eu
out=${1:-seeds}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert rose: -resize 7x5! "$work/source.ppm"
src="$work/source.ppm"
alpha="-alpha on -channel A -fx i/w +channel"
# seed NAME FORMAT OPTIONS...: FORMAT is BMP2 (core header), BMP3 (info
# header) or BMP (version 5 header).
seed() {
  name=$1
  format=$2
  shift 2
  convert "$src" "$@" "$format:$out/$name.bmp"
}
seed core_1 BMP2 -monochrome
seed core_4 BMP2 -colors 16
seed core_8 BMP2 -colors 30
seed core_24 BMP2 -type TrueColor
seed info_1 BMP3 -monochrome
seed info_4 BMP3 -colors 16 -compress None
seed info_8 BMP3 -colors 30 -compress None
seed info_24 BMP3 -type TrueColor
seed info_32 BMP3 $alpha -define bmp3:alpha=true
seed rle_8 BMP3 -colors 30 -compress RLE
seed v5_8 BMP -colors 30 -compress None
seed v5_32 BMP $alpha
seed v5_565 BMP -define bmp:subtype=RGB565
seed v5_4444 BMP $alpha -define bmp:subtype=ARGB4444
# RLE4, 4 x 3, with runs, a literal of three, a delta and an end of
# picture; the file header, the info header and a palette of two colours.
printf 'BM\114\0\0\0\0\0\0\0\76\0\0\0\50\0\0\0\4\0\0\0\3\0\0\0\1\0\4\0\2\0\0\0' > "$out/rle_4.bmp"
printf '\16\0\0\0\0\0\0\0\0\0\0\0\2\0\0\0\0\0\0\0\0\0\0\0\377\377\377\0' >> "$out/rle_4.bmp"
printf '\4\22\0\0\0\3\20\20\0\2\1\1\0\1' >> "$out/rle_4.bmp"
