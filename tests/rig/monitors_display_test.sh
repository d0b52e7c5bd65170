#!/bin/bash
# monitors_display_test.sh: checks the rig's display of several monitors
# (GLYPH_MONITORS) with native X clients: the outputs are on at their
# places, a monitor left of the primary moves the layout right (X has no
# negative coordinates), the primary's size is handed on as GLYPH_SCREEN,
# input reaches the whole screen, and the server ends with the run, also
# after a time-out.
set -uo pipefail
rig=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/with-display.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/monitors-display-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

display_is_gone() {  # display_is_gone :N
  ! xdpyinfo -display "$1" >/dev/null 2>&1
}

# Three monitors, one of a size the server's mode list lacks.
GLYPH_MONITORS=1024x768+0+0,640x480-640+100,1280x720+1024+0 "$rig" sh -c \
  'echo "$DISPLAY" > "$1"; echo "screen $GLYPH_SCREEN"; xrandr --listmonitors; xdpyinfo | grep dimensions;
   xdotool mousemove 2000 700 && xdotool getmouselocation' sh "$work/display" > "$work/three" 2>&1
status=$?
((status == 0)) || fail "the three-monitor run ended with $status: $(cat "$work/three")"
grep -q '^Monitors: 3$' "$work/three" || fail "not three monitors: $(cat "$work/three")"
grep -Eq 'DUMMY0 1024/[0-9]+x768/[0-9]+\+640\+0 ' "$work/three" || fail "primary misplaced: $(cat "$work/three")"
grep -Eq '\*DUMMY0 ' "$work/three" || fail "DUMMY0 is not the primary: $(cat "$work/three")"
grep -Eq 'DUMMY1 640/[0-9]+x480/[0-9]+\+0\+100 ' "$work/three" || fail "left monitor misplaced: $(cat "$work/three")"
grep -Eq 'DUMMY2 1280/[0-9]+x720/[0-9]+\+1664\+0 ' "$work/three" || fail "right monitor misplaced: $(cat "$work/three")"
grep -Eq 'dimensions: +2944x768 pixels' "$work/three" || fail "the screen is not 2944x768"
grep -qx 'screen 1024x768x24' "$work/three" || fail "GLYPH_SCREEN is not the primary's size"
grep -q 'x:2000 y:700 ' "$work/three" || fail "the pointer did not reach the right monitor"
display=$(cat "$work/display" 2>/dev/null)
[[ $display =~ ^:[0-9]+$ ]] || fail "DISPLAY was '$display'"
[[ -n $display ]] && { display_is_gone "$display" || fail "display $display outlived the run"; }

# A time-out stops the server too.
GLYPH_TIMEOUT=1 GLYPH_MONITORS=800x600+0+0,800x600+800+0 "$rig" sh -c \
  'echo "$DISPLAY" > "$1"; exec sleep 300' sh "$work/display"
status=$?
((status == 124)) || fail "a command out of time ended with $status, not 124"
display=$(cat "$work/display" 2>/dev/null)
[[ -n $display ]] && { display_is_gone "$display" || fail "display $display outlived the time-out"; }

# A layout the rig cannot make fails the run before the command.
GLYPH_MONITORS=1024x768 "$rig" sh -c 'touch "$1"' sh "$work/ran" 2> "$work/bad"
status=$?
((status != 0)) || fail "a malformed GLYPH_MONITORS was accepted"
[[ ! -e $work/ran ]] || fail "the command ran without its monitors"

if ((failures)); then
  echo "monitors_display_test: $failures failure(s)" >&2
  exit 1
fi
echo "monitors_display_test: passed"
