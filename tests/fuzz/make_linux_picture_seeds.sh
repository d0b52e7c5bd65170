#!/bin/sh
# Makes the seed inputs of fuzz_linux_pictures that the other corpora lack:
# metafiles that draw (the project's sample house, placeable and plain) and
# small GIFs of the layouts giflib reads (interlaced, transparent, two
# frames), a progressive and a grey JPEG, and small PNG, WebP, HEIC and
# AVIF files of the layouts libpng, libwebp and libheif read. Needs
# ImageMagick, and libheif's own encoder for HEIF with alpha. Writes into
# the folder given (default: seeds); the committed corpus is these seeds,
# and one finding of the target itself from them, kept so that every run
# meets it: out_of_range_primaries.avif (an AVIF whose colour box names
# primaries libheif does not know; libheif hands back the colour
# description with its error, and the loader once dropped it unfreed).
set -eu
out=${1:-seeds}
root=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$out"
cp "$root/samples/house.wmf" "$out/house.wmf"
tail -c +23 "$root/samples/house.wmf" > "$out/house_plain.wmf"
convert -size 6x5 gradient:red-blue -colors 8 -interlace GIF "$out/interlaced.gif"
convert -size 6x4 xc:white -fill yellow -draw "rectangle 3,0 5,3" -transparent white "$out/transparent.gif"
convert -size 4x4 xc:red -size 4x4 xc:blue -delay 10 "$out/two_frames.gif"
convert -size 9x7 gradient:red-blue -interlace JPEG -quality 80 "$out/progressive.jpg"
convert -size 9x7 gradient:white-black -colorspace Gray -quality 80 "$out/grey.jpg"
convert -size 6x5 gradient:red-blue -colors 4 -interlace PNG "$out/interlaced_palette.png"
convert -size 6x4 xc:white -fill yellow -draw "rectangle 3,0 5,3" -transparent white png8:"$out/transparent_palette.png"
convert -size 5x3 gradient:white-black -colorspace Gray -depth 16 png:"$out/grey16.png"
convert -size 5x3 gradient:red-none png32:"$out/alpha.png"
convert -size 6x5 gradient:red-blue -quality 60 "$out/lossy.webp"
convert -size 6x5 gradient:red-none -define webp:lossless=true "$out/alpha_lossless.webp"
convert -size 4x4 xc:red -size 4x4 xc:blue -delay 10 "$out/two_frames.webp"
convert -size 8x8 gradient:red-blue -quality 50 "$out/small.heic"
convert -size 8x8 gradient:red-blue -quality 50 "$out/small.avif"
heif-enc -A -q 50 "$out/alpha.png" -o "$out/alpha.avif" >/dev/null
