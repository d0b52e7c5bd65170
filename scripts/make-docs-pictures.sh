#!/bin/bash
# Remakes the README's picture of glyphorama-art's output
# (docs/glyphorama-art-landscape.png and the text beside it): builds the
# linux preset's program and runs it on the demo landscape, with --png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset linux >/dev/null
cmake --build --preset linux --target glyphorama-art >/dev/null
mkdir -p docs
build/linux/bin/glyphorama-art --saver --columns 200 --png docs/glyphorama-art-landscape.png \
  samples/landscape.jpg >docs/glyphorama-art-landscape.txt
echo "wrote docs/glyphorama-art-landscape.png and docs/glyphorama-art-landscape.txt"
