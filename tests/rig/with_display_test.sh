#!/bin/bash
# with_display_test.sh: checks with-display.sh with native X clients. The
# screen is the size GLYPH_SCREEN asks for, input reaches it, the command's
# exit code comes back, and nothing the run started outlives it: not the
# display, not a child the command left behind, also after a time-out or an
# interruption.
set -uo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/rig_test_kit.sh"

# The screen has the size and depth it was asked for, and the display ends
# with the run.
GLYPH_SCREEN=640x480x16 "$rig" sh -c "$record_display"' > "$1"; xdpyinfo' sh "$work/display" \
  > "$work/xdpyinfo" 2>&1
status=$?
((status == 0)) || fail "xdpyinfo under the rig ended with $status: $(cat "$work/xdpyinfo")"
grep -Eq 'dimensions: +640x480 pixels' "$work/xdpyinfo" || fail "the screen is not 640x480"
grep -Eq 'depth of root window: +16 planes' "$work/xdpyinfo" || fail "the screen is not 16 bits deep"
display=$(cat "$work/display" 2>/dev/null)
[[ $display =~ ^:[0-9]+\ [0-9]+$ ]] || fail "DISPLAY and its server were '$display'"
[[ -n $display ]] && { display_is_gone "$display" || fail "display $display outlived the run"; }

# The default screen, and the size handed on to the program.
"$rig" sh -c 'echo "$GLYPH_SCREEN"; xdpyinfo | grep dimensions' > "$work/default" 2>&1
grep -qx '1024x768x24' "$work/default" || fail "GLYPH_SCREEN given to the program: $(cat "$work/default")"
grep -Eq 'dimensions: +1024x768 pixels' "$work/default" || fail "the default screen is not 1024x768"

# Input reaches the display: the pointer lands where xdotool puts it.
"$rig" sh -c 'xdotool mousemove 123 45 && xdotool getmouselocation' > "$work/pointer" 2>&1
grep -q 'x:123 y:45 ' "$work/pointer" || fail "the pointer is not at 123,45: $(cat "$work/pointer")"

# The command's exit code is the rig's.
"$rig" sh -c 'exit 3'
status=$?
((status == 3)) || fail "exit code 3 came back as $status"

# A child the command leaves running ends with the run.
"$rig" sh -c 'sleep 300 & echo $! > "$1"' sh "$work/child"
child=$(cat "$work/child" 2>/dev/null)
if [[ -z $child ]]; then
  fail "the command did not start its child"
else
  gone "$child" || { fail "the command's child $child outlived the run"; kill "$child"; }
fi

# A command out of time is stopped, with 124.
started=$SECONDS
GLYPH_TIMEOUT=1 "$rig" sh -c "$record_display"' > "$1"; exec sleep 300' sh "$work/display"
status=$?
((status == 124)) || fail "a command out of time ended with $status, not 124"
((SECONDS - started < 30)) || fail "the time-out took $((SECONDS - started)) s"
display=$(cat "$work/display" 2>/dev/null)
[[ -n $display ]] && { display_is_gone "$display" || fail "display $display outlived the time-out"; }

# An interrupted run stops its command and its display.
: > "$work/display"
"$rig" sh -c "$record_display"' > "$1"; echo $$ > "$2"; exec sleep 300' sh "$work/display" "$work/command" &
rig_pid=$!
for ((i = 0; i < 500; i++)); do
  [[ -s $work/command ]] && break
  sleep 0.01
done
command=$(cat "$work/command" 2>/dev/null)
display=$(cat "$work/display" 2>/dev/null)
kill -TERM "$rig_pid"
wait "$rig_pid"
status=$?
((status == 143)) || fail "an interrupted run ended with $status, not 143"
if [[ -z $command ]]; then
  fail "the command of the interrupted run did not start"
else
  gone "$command" || { fail "the command $command outlived the interruption"; kill "$command"; }
fi
[[ -n $display ]] && { display_is_gone "$display" || fail "display $display outlived the interruption"; }

if ((failures)); then
  echo "with_display_test: $failures failure(s)" >&2
  exit 1
fi
echo "with_display_test: passed"
