#!/bin/sh
# Makes the seed inputs of fuzz_jpeg: tiny JPEGs of every kind the reduced
# decoder reads or refuses, of odd sizes so that edge MCUs are partly
# outside the picture. Needs ImageMagick and the libjpeg-turbo command-line
# tools (cjpeg). Writes into the folder given (default: seeds); the
# committed corpus is these seeds after a libFuzzer merge.
set -eu
out=${1:-seeds}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert rose: -resize 19x13! -depth 8 "$work/source.ppm"
# Sequential scans, one component at a time.
printf '0;\n1;\n2;\n' > "$work/separate.scans"
seed() {
  name=$1
  shift
  cjpeg -quality 75 "$@" "$work/source.ppm" > "$out/$name"
}
seed baseline_420.jpg -sample 2x2
seed baseline_444.jpg -sample 1x1
seed baseline_422.jpg -sample 2x1
seed baseline_440.jpg -sample 1x2
seed baseline_411.jpg -sample 4x1
seed baseline_311.jpg -sample 3x1
seed grey.jpg -grayscale
seed optimized_420.jpg -sample 2x2 -optimize
seed restart_420.jpg -sample 2x2 -restart 1B
seed restart_grey.jpg -grayscale -restart 1B
seed separate_scans.jpg -sample 2x2 -scans "$work/separate.scans"
seed progressive_420.jpg -sample 2x2 -progressive
seed progressive_grey.jpg -grayscale -progressive
seed progressive_restart.jpg -sample 2x2 -progressive -restart 1B
seed rgb.jpg -rgb -sample 1x1
seed arithmetic.jpg -sample 2x2 -arithmetic
convert "$work/source.ppm" -colorspace CMYK -quality 75 "$out/cmyk.jpg"
# The baseline seed with an EXIF orientation in each byte order: the APP1
# segment after the start of image.
exif() {
  name=$1
  tiff=$2
  { printf '\377\330\377\341\0\42Exif\0\0'; printf "$tiff"; tail -c +3 "$out/baseline_420.jpg"; } \
    > "$out/$name"
}
exif exif_little.jpg 'II\52\0\10\0\0\0\1\0\22\1\3\0\1\0\0\0\6\0\0\0\0\0\0\0'
exif exif_big.jpg 'MM\0\52\0\0\0\10\0\1\1\22\0\3\0\0\0\1\0\10\0\0\0\0\0\0'
