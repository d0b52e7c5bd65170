#!/bin/bash
# Builds Glyphorama.scr and runs the saver under Wine on the sample pictures
# of samples/: on your display when $DISPLAY is set, otherwise on a virtual
# display, of which it saves a screenshot and prints where. After a few
# seconds (GLYPH_DEMO_SECONDS, default 10) it stops everything it started.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"

scripts/install-deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target Glyphorama

# A copy of the program in a folder of its own, with a settings file beside
# it that names the sample folder (Wine shows the Unix root as drive Z:).
run=$(mktemp -d "${TMPDIR:-/tmp}/glyphorama-demo.XXXXXX")
trap 'rm -rf "$run"' EXIT
cp build/windows/bin/Glyphorama.scr "$run/"
samples="Z:${repo//\//\\}\\samples"
{
  printf '[Section]\r\n'
  printf '画像のﾌｫﾙﾀﾞ=%s\r\n' "$samples"
} | iconv -f UTF-8 -t CP932 > "$run/Glyphorama.ini"

mkdir -p build/demo
screenshot=$repo/build/demo/saver.png
if [[ -n ${DISPLAY:-} ]]; then
  export GLYPH_USE_DISPLAY=1
  screenshot=
fi
GLYPH_BUILD_DIR=$repo/build/windows tests/rig/with-wine.sh \
  scripts/demo-in-wine.sh "$run/Glyphorama.scr" "${GLYPH_DEMO_SECONDS:-10}" "$screenshot"
