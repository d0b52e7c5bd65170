#!/bin/sh
# Makes the small GIF and JPEG samples of the Windows picture loader tests.
# Needs ImageMagick. The outputs are committed; run this only to remake them.
set -eu
cd "$(dirname "$0")"
# 8 x 6: red left half, blue right half; the bottom two rows green.
convert -size 8x6 xc:red -fill blue -draw "rectangle 4,0 7,5" \
        -fill lime -draw "rectangle 0,4 7,5" quadrants.ppm
convert quadrants.ppm quadrants.gif
convert quadrants.ppm -quality 100 -sampling-factor 1x1 quadrants.jpg
# 6 x 4 GIF whose left half is transparent, its palette colour white there.
convert -size 6x4 xc:white -fill yellow -draw "rectangle 3,0 5,3" \
        -transparent white -transparent-color white transparent_left.gif
rm quadrants.ppm
