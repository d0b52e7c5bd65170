#!/bin/sh
# Makes the pictures of the Linux loader tests with ImageMagick, into the
# folder given. Run by the build; nothing it makes is committed.
set -eu
out=$1
samples=$(cd "$(dirname "$0")/../../data/jpeg" && pwd)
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
# The newer kinds as ImageMagick writes them: PNG of every layout, WebP
# lossy and lossless, HEIC and AVIF through libheif.
convert quadrants.ppm quadrants.png
convert quadrants.ppm -interlace PNG interlaced.png
# 9 megapixels interlaced: more than the decoder gathers whole.
convert -size 3000x3000 xc:gray -interlace PNG large_interlaced.png
convert quadrants.ppm png8:palette.png
convert quadrants.ppm -depth 16 png48:deep.png
convert quadrants.ppm -colorspace Gray png:grey.png
convert quadrants.ppm -colorspace Gray -depth 8 png:grey8.png
convert quadrants.ppm -quality 90 quadrants.webp
convert quadrants.ppm -define webp:lossless=true lossless.webp
convert quadrants.ppm -quality 90 quadrants.heic
convert quadrants.ppm -quality 90 quadrants.avif
# Transparent on the right half, half transparent bottom-left: the
# quadrants seen through alpha, of every kind that keeps it.
convert quadrants.ppm \( -size 64x48 xc:white -fill black -draw "rectangle 32,0 63,47" \
  -fill gray50 -draw "rectangle 0,24 31,47" \) -alpha off -compose CopyOpacity -composite \
  alpha.miff
convert alpha.miff png32:alpha.png
convert alpha.miff -depth 16 png64:alpha16.png
convert alpha.miff png8:alpha_palette.png
convert alpha.miff -define webp:lossless=true alpha_lossless.webp
convert alpha.miff -quality 95 alpha.webp
rm alpha.miff
# ImageMagick's HEIF writer drops alpha; libheif's own encoder keeps it.
heif-enc -q 95 alpha.png -o alpha.heic >/dev/null
heif-enc -A -q 95 alpha.png -o alpha.avif >/dev/null
# An animation of two frames, red then blue: its first frame is shown.
convert -size 64x48 xc:red -size 64x48 xc:blue -delay 10 animated.webp
# The quadrants stored turned left; the tests give it the EXIF orientation
# that turns it upright again.
convert quadrants.ppm -rotate -90 -quality 95 turned.jpg
rm quadrants.ppm
convert -seed 3 -size 640x480 plasma:fractal -quality 90 photo.jpg
# The same photo in every newer kind, for art that follows the picture.
for kind in png webp heic avif; do
  convert photo.jpg -quality 90 "photo.$kind"
done
convert -seed 4 -size 600x500 plasma:fractal -resize 2400x2000! -quality 85 -interlace JPEG \
  large_progressive.jpg
# The same coefficients with a restart marker after every MCU (jpegtran,
# from the libjpeg-turbo tools), and in the 67 scans of the decoder tests'
# many_scans.txt.
jpegtran -progressive -restart 1 large_progressive.jpg > large_progressive_restart.jpg
jpegtran -scans "$samples/many_scans.txt" large_progressive.jpg > large_many_scans.jpg
# Random noise at the highest quality: a block of the larger scans takes
# hundreds of bytes.
convert -seed 7 -size 800x800 xc:gray +noise Random -quality 100 -interlace JPEG \
  noise_progressive.jpg
# Baseline and over 2 MB: reduced to 1/8 on a machine of several threads it
# goes to the portable decoder's parallel scan.
convert -seed 5 -size 1300x900 plasma:fractal -attenuate 0.5 +noise Gaussian -sample 2600x1800! \
  -quality 92 large_baseline.jpg
# Noisy, progressive and over 4 megapixels: the portable decoder reads it
# while it decodes.
convert -seed 6 -size 1200x1000 plasma:fractal -attenuate 0.5 +noise Gaussian -sample 2400x2000! \
  -quality 92 -interlace JPEG noisy_progressive.jpg
# 20 megapixels of colour, progressive: more coefficients than libjpeg may keep.
convert -size 5000x4000 xc:#804020 -interlace JPEG huge_progressive.jpg
touch done
