#!/bin/bash
# with-display.sh COMMAND [ARGS...]
#
# Runs a native X11 program on a display of its own: an Xvfb started for the
# run (it picks a free display number itself), with a compositor, DISPLAY
# exported. Afterwards it stops every process the run started, by pid, the
# command's own children included, also when the command fails or the run is
# interrupted. The exit code is the command's (124 when it ran out of time).
# Input goes to the display as for any X client: xdotool, for instance.
#
# Environment it reads:
#   GLYPH_SCREEN=1024x768x24  size and depth of the virtual screen
#   GLYPH_TIMEOUT=300         seconds before the command is stopped
#   GLYPH_COMPOSITOR=1        run xcompmgr (0 turns it off)
#   GLYPH_USE_DISPLAY=1       use the caller's $DISPLAY instead of an Xvfb
#   GLYPH_KEEP_RUN=1          keep the run folder (logs) for a look
#   GLYPH_RUNS_DIR            where run folders go; $TMPDIR/glyph-display-runs
#                             otherwise
# Environment it gives the program: DISPLAY, GLYPH_SCREEN, GLYPH_RIG_DIR (the
# run folder).
set -uo pipefail

if (($# < 1)); then
  echo "usage: with-display.sh COMMAND [ARGS...]" >&2
  exit 2
fi

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/display.sh"

# --- the run's own world; everything below is undone by cleanup ---------
make_run_dir "${GLYPH_RUNS_DIR:-${TMPDIR:-/tmp}/glyph-display-runs}" ||
  { echo "with-display: cannot make a run folder" >&2; exit 2; }
command_pid=

cleanup() {
  local status=$?
  trap - EXIT INT TERM HUP
  if [[ -n $command_pid ]] && kill -0 "$command_pid" 2>/dev/null; then
    kill -TERM "$command_pid" 2>/dev/null
  fi
  # The command and whatever it started carry the run's mark; the display
  # goes last, so that no client sees it vanish first.
  kill_run_processes "$run_dir" "$xvfb_pid" "$compositor_pid"
  end_run with-display "$status"
}
trap_run_end cleanup

start_display with-display || exit 2

timeout --kill-after=10 "${GLYPH_TIMEOUT:-300}" "$@" &
command_pid=$!
wait "$command_pid"
status=$?
command_pid=
exit "$status"
