#!/bin/bash
# Builds the savers and runs them on the sample pictures of samples/: first
# the native X11 hack glyphorama, then Glyphorama.scr under Wine (GLYPH_DEMO
# picks one: x11 or windows). Each runs on your display when $DISPLAY is
# set, otherwise on a virtual display, of which it saves a screenshot and
# prints where. After a few seconds (GLYPH_DEMO_SECONDS, default 10) it
# stops everything it started.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"
demo=${GLYPH_DEMO:-both}
seconds=${GLYPH_DEMO_SECONDS:-10}

scripts/install-deps.sh
mkdir -p build/demo

if [[ $demo == both || $demo == x11 ]]; then
  cmake --preset linux >/dev/null
  cmake --build --preset linux --target glyphorama
  screenshot=$repo/build/demo/x11-saver.png
  display_env=()
  [[ -n ${DISPLAY:-} ]] && { display_env=(GLYPH_USE_DISPLAY=1); screenshot=; }
  env "${display_env[@]}" GLYPH_SCREEN=1280x720x24 tests/rig/with-display.sh \
    scripts/demo-on-display.sh "$seconds" "$screenshot" \
    build/linux/bin/glyphorama --window --geometry 1280x720+0+0 --fade-speed 10 \
    --folder "$repo/samples"
fi
[[ $demo == both || $demo == windows ]] || exit 0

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

screenshot=$repo/build/demo/saver.png
if [[ -n ${DISPLAY:-} ]]; then
  export GLYPH_USE_DISPLAY=1
  screenshot=
fi
GLYPH_BUILD_DIR=$repo/build/windows tests/rig/with-wine.sh \
  scripts/demo-in-wine.sh "$run/Glyphorama.scr" "$seconds" "$screenshot"
