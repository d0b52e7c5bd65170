#!/bin/bash
# Makes the README's pictures of glyphorama, the X11 hack, from samples/:
#   docs/glyphorama-x11.png           the hack on a 1280 x 720 screen
#   docs/glyphorama-x11-settings.png  the hack in xscreensaver-settings'
#                                     preview (as root only: the settings
#                                     tool reads hack pages from one system
#                                     folder, where this puts ours for the
#                                     time of the shot and takes it away)
# Builds the linux preset first. Everything runs on an Xvfb of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

cmake --preset linux >/dev/null
cmake --build --preset linux --target glyphorama >/dev/null
hack=$root/build/linux/bin/glyphorama

work=$(mktemp -d /tmp/glyph-docs-XXXXXX)
pids=()
page=/usr/share/xscreensaver/config/glyphorama.xml
placed_page=
cleanup() {
  set +e
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  [[ -n $placed_page ]] && rm -f "$page"
  rm -rf "$work"
}
trap cleanup EXIT

start_display() {  # WxH: starts an Xvfb, sets DISPLAY
  exec {numbers}<> <(:)
  # -noreset: a server that resets when its last client leaves drops the
  # connections still being opened, such as a hack's started just then.
  Xvfb -displayfd "$numbers" -screen 0 "$1x24" -nolisten tcp -noreset >/dev/null 2>&1 &
  pids+=($!)
  read -r -t 10 -u "$numbers" number
  export DISPLAY=:$number
}

mkdir -p "$work/pictures" "$work/home"
cp samples/landscape.jpg "$work/pictures/"

# The hack alone, on the root window.
start_display 1280x720
"$hack" --root --folder "$work/pictures" --fade-speed 0 &
pids+=($!)
sleep 2
import -window root docs/glyphorama-x11.png
echo "made docs/glyphorama-x11.png"

# In the settings tool's preview: it runs the hack it finds on the
# programs: line of ~/.xscreensaver, with the page for its settings.
if ((EUID != 0)); then
  echo "not root: docs/glyphorama-x11-settings.png left as it is"
  exit 0
fi
if [[ ! -e $page ]]; then
  cp programs/x11/integration/glyphorama.xml "$page"
  placed_page=yes
fi
mkdir -p "$work/bin"
cp "$hack" "$work/bin/"
cat > "$work/home/.xscreensaver" <<RESOURCES
mode:		one
selected:	0
splash:		False
lock:		False
programs:	"Glyphorama" glyphorama --root --folder $work/pictures --fade-speed 0 \\n
RESOURCES
chmod -R a+rX "$work"
chown -R nobody "$work/home"
start_display 1024x660
as_nobody=(runuser -u nobody -- env HOME="$work/home" DISPLAY="$DISPLAY" PATH="$work/bin:$PATH")
"${as_nobody[@]}" xscreensaver --no-splash >/dev/null 2>&1 &
pids+=($!)
sleep 1
"${as_nobody[@]}" xscreensaver-settings >/dev/null 2>&1 &
pids+=($!)
sleep 4
import -window root docs/glyphorama-x11-settings.png
echo "made docs/glyphorama-x11-settings.png"
