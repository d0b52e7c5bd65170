#!/bin/bash
# Remakes the preview's stored sample (programs/scr/resources/preview_sample.jpg) and
# the demo pictures (samples/): builds the generator natively, runs it and
# encodes its PPM output with ImageMagick.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build/saver-tools}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target saver_pictures >/dev/null
"$build/tools/saver/saver_pictures" "$work"

# Three colour components always (a black-and-white picture would otherwise
# be written as a one-component JPEG), baseline, no metadata.
convert "$work/preview_sample.ppm" -strip -type TrueColor -interlace none -quality 90 \
  "$root/programs/scr/resources/preview_sample.jpg"
mkdir -p "$root/samples"
convert "$work/landscape.ppm" -strip -type TrueColor -interlace none -quality 90 \
  "$root/samples/landscape.jpg"
convert "$work/sunset.ppm" -strip -type TrueColor BMP3:"$root/samples/sunset.bmp"
convert "$work/night.ppm" -strip -colors 64 "$root/samples/night.gif"
cp "$work/house.wmf" "$root/samples/house.wmf"
