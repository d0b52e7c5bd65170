#!/bin/bash
# Debian's xscreensaver daemon runs the installed glyphorama and the screen
# shows its art. The daemon refuses to run as root, so it runs as an
# unprivileged user (nobody when we are root) with a home of its own.
#
# usage: real-xscreensaver.sh BUILD_DIR PICTURE [INSTALLED_HACK]
#   BUILD_DIR  the build tree to install from (into a staging folder)
#   PICTURE    a picture black on its left half and white on its right
#   INSTALLED_HACK  instead of a staged hack named by its path, this hack
#              installed in the daemon's hack folder (as the package puts
#              it), which the daemon is given by its bare name and must
#              find there: it is on no PATH the daemon is started with.
set -euo pipefail

build=$1
picture=$2
installed=${3:-}

for tool in xscreensaver xscreensaver-command Xvfb import convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d /tmp/glyph-daemon-XXXXXX)
xvfb=
daemon=
cleanup() {
  set +e
  [[ -n $daemon ]] && kill "$daemon" 2>/dev/null
  [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

if ((EUID == 0)); then
  as_user=(runuser -u nobody --)
  group=$(id -gn nobody)
else
  as_user=()
  group=$(id -gn)
fi

if [[ -n $installed ]]; then
  hack=$installed
  command=$(basename "$hack")
  [[ -x $hack ]] || { echo "FAIL: no $hack installed"; exit 1; }
  daemon_path=/usr/bin:/bin
  if PATH=$daemon_path command -v "$command" >/dev/null; then
    echo "FAIL: $command is on the daemon's PATH, so it need not find it in its hack folder"
    exit 1
  fi
else
  # The hack installed as a package would install it, under a staging root.
  DESTDIR=$work/stage cmake --install "$build" --prefix /usr >/dev/null
  hack=$work/stage/usr/libexec/xscreensaver/glyphorama
  command=$hack
  [[ -x $hack ]] || { echo "FAIL: cmake --install gave no $hack"; exit 1; }
  daemon_path=$PATH
fi

mkdir -p "$work/home" "$work/pictures"
cp "$picture" "$work/pictures/"
cat > "$work/home/.xscreensaver" <<RESOURCES
mode:		one
selected:	0
timeout:	0:30:00
lock:		False
splash:		False
fade:		False
unfade:		False
dpmsEnabled:	False
programs:	"Glyphorama" $command --folder $work/pictures --fade-speed 0 \\n
RESOURCES
chmod -R a+rX "$work"
if ((EUID == 0)); then chown -R "nobody:$group" "$work/home"; fi

# A display of our own; its number from the server itself. Without
# -noreset the server resets when its last client leaves, closing every
# connection not yet set up: a first xscreensaver-command that leaves while
# the daemon is still opening the display ends the daemon (XOpenDisplay
# fails and it exits with status 1, verbose or not saying why), which on a
# busy machine happens once in a few dozen runs.
exec {numbers}<> <(:)
Xvfb -displayfd "$numbers" -screen 0 640x480x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
read -r -t 10 -u "$numbers" number || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=:$number

run_as() { "${as_user[@]}" env HOME="$work/home" DISPLAY="$DISPLAY" PATH="$daemon_path" "$@"; }

# Verbose, so that a daemon that ends before it answers leaves what it did
# in the log the failure prints.
run_as xscreensaver --no-splash -verbose >"$work/daemon.log" 2>&1 &
daemon=$!
# The daemon answers commands once it is up, which on a busy machine takes
# a while.
up=
for _ in $(seq 150); do
  if run_as xscreensaver-command -activate >/dev/null 2>&1; then
    up=yes
    break
  fi
  sleep 0.2
done
if [[ -z $up ]]; then
  echo "FAIL: the xscreensaver daemon did not answer within 30 s"
  if kill -0 "$daemon" 2>/dev/null; then echo "(it is still running)"
  else
    # The shell may no longer know the daemon's status; the log says why.
    status=0
    wait "$daemon" 2>/dev/null || status=$?
    echo "(it ended with status $status)"
  fi
  cat "$work/daemon.log"
  exit 1
fi

# The art: inked cells on the left half of the screen, paper on the right.
shown=
for _ in $(seq 100); do
  sleep 0.2
  import -window root "$work/screen.png" 2>/dev/null || continue
  left=$(convert "$work/screen.png" -crop 300x240+0+0 -colorspace Gray -format '%[fx:mean]' info:)
  left_min=$(convert "$work/screen.png" -crop 300x240+0+0 -colorspace Gray -format '%[fx:minima]' info:)
  right_min=$(convert "$work/screen.png" -crop 300x480+340+0 -colorspace Gray -format '%[fx:minima]' info:)
  if awk -v l="$left" -v lm="$left_min" -v r="$right_min" 'BEGIN { exit !(l < 0.5 && lm < 0.1 && r > 0.95) }'; then
    shown=yes
    break
  fi
done
if [[ -z $shown ]]; then
  echo "FAIL: the screen shows no art of the picture (left mean $left, right minimum $right_min)"
  cat "$work/daemon.log"
  exit 1
fi
# The daemon's processes running the hack's file, whatever they were named.
hack_file=$(readlink -f "$hack")
descendants() {
  local child
  for child in $(pgrep -P "$1"); do echo "$child"; descendants "$child"; done
}
hack_processes() {
  local process
  for process in $(descendants "$daemon"); do
    [[ $(readlink -f "/proc/$process/exe" 2>/dev/null) == "$hack_file" ]] && echo "$process"
  done
  return 0
}
running=$(hack_processes)
[[ -n $running ]] || { echo "FAIL: the hack is not running"; exit 1; }
for process in $running; do
  started_as=$(tr '\0' '\n' <"/proc/$process/cmdline" | head -1)
  [[ $started_as == "$command" ]] ||
    { echo "FAIL: the daemon started the hack as $started_as, not as $command"; exit 1; }
done

# Deactivating stops the hack: it must be gone within the daemon's wait.
run_as xscreensaver-command -deactivate >/dev/null
for _ in $(seq 50); do
  [[ -n $(hack_processes) ]] || { echo "PASS: the daemon ran $command, which showed art and ended"; exit 0; }
  sleep 0.1
done
echo "FAIL: the hack still runs after the daemon stopped it"
exit 1
