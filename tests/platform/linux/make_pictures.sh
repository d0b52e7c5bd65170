#!/bin/sh
# Makes the pictures of the Linux loader tests with ImageMagick, into the
# folder given. Run by the build; nothing it makes is committed.
set -eu
out=$1
mkdir -p "$out"
cd "$out"
# 64 x 48: red top-left, green top-right, blue bottom-left, white bottom-right.
convert -size 64x48 xc:white -fill red -draw "rectangle 0,0 31,23" -fill lime \
  -draw "rectangle 32,0 63,23" -fill blue -draw "rectangle 0,24 31,47" quadrants.ppm
convert quadrants.ppm -quality 95 quadrants.jpg
convert quadrants.ppm -quality 95 -interlace JPEG quadrants_progressive.jpg
convert quadrants.ppm -colorspace Gray -quality 95 grey.jpg
convert quadrants.ppm quadrants.gif
convert quadrants.ppm -interlace GIF interlaced.gif
convert quadrants.ppm bmp3:quadrants.bmp
# The quadrants stored turned left; the tests give it the EXIF orientation
# that turns it upright again.
convert quadrants.ppm -rotate -90 -quality 95 turned.jpg
rm quadrants.ppm
convert -seed 3 -size 640x480 plasma:fractal -quality 90 photo.jpg
convert -seed 4 -size 600x500 plasma:fractal -resize 2400x2000! -quality 85 -interlace JPEG \
  large_progressive.jpg
# Baseline and over 2 MB: reduced to 1/8 on a machine of several threads it
# goes to the portable decoder's parallel scan.
convert -seed 5 -size 1300x900 plasma:fractal -attenuate 0.5 +noise Gaussian -sample 2600x1800! \
  -quality 92 large_baseline.jpg
# 20 megapixels of colour, progressive: more coefficients than libjpeg may keep.
convert -size 5000x4000 xc:#804020 -interlace JPEG huge_progressive.jpg
touch done
