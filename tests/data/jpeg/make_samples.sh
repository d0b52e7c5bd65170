#!/bin/sh
# Makes the JPEG samples of the decoder tests and their reference decodes.
# Needs ImageMagick and the libjpeg-turbo command-line tools (cjpeg, jpegtran).
# The outputs are committed; run this only to remake them.
set -eu
cd "$(dirname "$0")"
# A photograph of odd size, so that the last MCUs are partly outside it.
convert rose: -resize 101x67! -depth 8 source.ppm
cjpeg -quality 90 -sample 2x2 source.ppm > rose_420.jpg
cjpeg -quality 90 -sample 1x1 source.ppm > rose_444.jpg
cjpeg -quality 90 -sample 2x1 source.ppm > rose_422.jpg
cjpeg -quality 90 -grayscale source.ppm > rose_grey.jpg
cjpeg -quality 90 -sample 2x2 -restart 2B source.ppm > rose_420_restart.jpg
cjpeg -quality 90 -sample 2x2 -progressive source.ppm > rose_420_progressive.jpg
cjpeg -quality 90 -grayscale -progressive source.ppm > rose_grey_progressive.jpg
convert source.ppm -colorspace CMYK -quality 90 rose_cmyk.jpg
# The 4:2:0 picture's very coefficients, sequential, in one scan per
# component instead of one interleaved scan.
printf '0: 0 63 0 0;\n1: 0 63 0 0;\n2: 0 63 0 0;\n' > scans.txt
jpegtran -scans scans.txt rose_420.jpg > rose_420_scans.jpg
# The same coefficients progressive with a restart marker after every MCU,
# and in the 67 scans of many_scans.txt: DC in two steps of successive
# approximation, each luma coefficient in a scan of its own, then each
# chroma component's AC.
jpegtran -progressive -restart 1 rose_420.jpg > rose_420_progressive_restart.jpg
jpegtran -scans many_scans.txt rose_420.jpg > rose_420_many_scans.jpg
# ImageMagick's own decodes at full size; the tests reduce them by box
# averaging and compare.
for f in rose_420 rose_444 rose_422 rose_420_restart rose_420_progressive; do
  convert $f.jpg -depth 8 $f.ppm
done
for f in rose_grey rose_grey_progressive; do
  convert $f.jpg -depth 8 $f.pgm
done
rm source.ppm scans.txt
