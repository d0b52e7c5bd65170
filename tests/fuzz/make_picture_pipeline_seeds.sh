#!/bin/sh
# Makes the seed inputs of fuzz_picture_pipeline: the seeds of the bitmap,
# JPEG and content check targets together, one of every kind the pipeline
# reads. Needs what those scripts need. Writes into the folder given
# (default: seeds); the committed corpus is these seeds after a libFuzzer
# merge.
set -eu
out=${1:-seeds}
here=$(dirname "$0")
sh "$here/make_bitmap_seeds.sh" "$out"
sh "$here/make_jpeg_seeds.sh" "$out"
sh "$here/make_picture_signature_seeds.sh" "$out"
