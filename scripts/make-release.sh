#!/bin/bash
# Makes the release files and gathers them in build/release: the Debian
# package (the linux preset's package target) and the .zip of Glyphorama.scr
# (the windows preset's), with one SHA256SUMS of both. Each is checked
# against the SHA256SUMS its package target wrote beside it on the way, and
# the new SHA256SUMS against the copies.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"

for preset in linux windows; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target package
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/linux/CMakeCache.txt)
deb=$(ls -t build/linux/glyphorama_"$version"-*_*.deb | head -1)
zip=build/windows/Glyphorama-$version-windows-x64.zip

release=build/release
rm -rf "$release"
mkdir -p "$release"
for file in "$deb" "$zip"; do
  (cd "$(dirname "$file")" && grep "  $(basename "$file")\$" SHA256SUMS | sha256sum --quiet -c -)
  cp "$file" "$release/"
done
(cd "$release" && sha256sum -- *.deb *.zip >SHA256SUMS && sha256sum --quiet -c SHA256SUMS)
echo "make-release: $release holds $(basename "$deb"), $(basename "$zip") and their SHA256SUMS"
