#!/bin/sh
# Makes the seed inputs of fuzz_picture_signature: a small file of each
# picture kind and header variant the content checks read. Needs
# ImageMagick. Writes into the folder given (default: seeds); the committed
# corpus is these seeds after a libFuzzer merge.
set -eu
out=${1:-seeds}
data=$(cd "$(dirname "$0")/../data" && pwd)
mkdir -p "$out"
convert -size 5x3 gradient:red-blue -depth 8 BMP3:"$out/info_24.bmp"
convert -size 5x3 gradient:red-blue -depth 8 BMP2:"$out/core_24.bmp"
convert -size 5x3 gradient:red-blue -colors 4 -compress RLE BMP3:"$out/rle8.bmp"
convert -size 5x3 gradient:red-blue -alpha on -channel A -evaluate set 50% BMP:"$out/bitfields_32.bmp"
convert -size 5x3 gradient:red-blue -colors 4 GIF87:"$out/plain87.gif"
cp "$data/pictures/quadrants.gif" "$data/pictures/transparent_left.gif" "$out/"
cp "$data/pictures/quadrants.jpg" "$out/"
# A placeable metafile: the 22-byte header, the 9-word metafile header and
# the end record (3 words), 12 words in all.
printf '\327\315\306\232\0\0\0\0\0\0\350\3\364\1\350\3\0\0\0\0\0\0' > "$out/empty.wmf"
printf '\1\0\11\0\0\3\14\0\0\0\0\0\3\0\0\0\0\0' >> "$out/empty.wmf"
printf '\3\0\0\0\0\0' >> "$out/empty.wmf"
# The same metafile without its placeable header.
printf '\1\0\11\0\0\3\14\0\0\0\0\0\3\0\0\0\0\0' > "$out/plain.wmf"
printf '\3\0\0\0\0\0' >> "$out/plain.wmf"
