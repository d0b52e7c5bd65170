#!/bin/bash
# Remakes the README's picture of glyphorama-art's text beside its peers'
# (docs/glyphorama-art-beside-peers.png): one photo of Debian's
# python3-skimage at 80 columns, drawn as a light terminal shows it, by
# bench/quality/side_by_side.py.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset linux >/dev/null
cmake --build --preset linux --target glyphorama-art >/dev/null
photo=/usr/lib/python3/dist-packages/skimage/data/chelsea.png
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert "$photo" -quality 95 "$work/chelsea.jpg"
mkdir -p docs
/usr/bin/python3 bench/quality/side_by_side.py build/linux/bin/glyphorama-art "$work/chelsea.jpg" 80 \
  docs/glyphorama-art-beside-peers.png
echo "wrote docs/glyphorama-art-beside-peers.png"
