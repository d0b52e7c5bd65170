# display.sh: sourced by with-display.sh and with-wine.sh. The half of the
# rig that needs no Wine: a run folder whose processes carry its mark, an
# Xvfb display of the run's own (with a compositor), and the stopping of
# everything the run started.
#
# Environment it reads:
#   GLYPH_SCREEN=1024x768x24  size and depth of the virtual screen
#   GLYPH_COMPOSITOR=1        run xcompmgr, so translucent windows blend on
#                             screen (0 turns it off)
#   GLYPH_USE_DISPLAY=1       use the caller's $DISPLAY instead of an Xvfb
#   GLYPH_MONITORS=1024x768+0+0,800x600+1024+0
#                             several monitors side by side instead of the
#                             Xvfb screen (see monitors-display.sh)

xvfb_pid= compositor_pid=

source "$(dirname "${BASH_SOURCE[0]}")/monitors-display.sh"

# wait_for_end PID TICKS: true once the process is gone, polling every 10 ms
# for at most TICKS polls.
wait_for_end() {
  local i
  for ((i = 0; i < $2; i++)); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.01
  done
  return 1
}

# The pids of the processes started for the run in RUN_DIR: each carries
# GLYPH_RIG_DIR=RUN_DIR in its environment (Wine passes it on to every
# Windows process too). The scan itself runs without the variable, so it
# never lists itself.
run_processes() {
  env -u GLYPH_RIG_DIR grep -lzxF "GLYPH_RIG_DIR=$1" /proc/[0-9]*/environ 2>/dev/null |
    env -u GLYPH_RIG_DIR sed -n 's|^/proc/\([0-9]*\)/environ$|\1|p'
}

# kill_run_processes RUN_DIR [PID...]: ends them at once, except the pids
# given, which end by their own steps.
kill_run_processes() {
  local pids spared
  pids=$(run_processes "$1")
  shift
  for spared in "$@"; do
    [[ -n $spared ]] && pids=$(grep -vxF "$spared" <<<"$pids")
  done
  [[ -n $pids ]] && kill -KILL $pids 2>/dev/null
  return 0
}

# remove_stale_runs PARENT: runs under PARENT whose rig was killed outright
# (no chance to clean up): end what they left running and remove them.
remove_stale_runs() {
  local stale owner
  for stale in "$1"/run.*; do
    [[ -f $stale/owner ]] || continue
    owner=$(<"$stale/owner")
    # The owner file is put in place whole (see make_run_dir); one that is
    # not a pid is not ours to judge.
    [[ $owner =~ ^[0-9]+$ ]] || continue
    kill -0 "$owner" 2>/dev/null && continue
    kill_run_processes "$stale"
    rm -rf "$stale"
  done
}

# make_run_dir PARENT: makes the run's folder under PARENT, sets run_dir and
# marks the processes started from here on (see run_processes).
make_run_dir() {
  mkdir -p "$1" || return 1
  remove_stale_runs "$1"
  run_dir=$(mktemp -d "$1/run.XXXXXX") || return 1
  # Written aside and renamed, so that a run starting meanwhile never reads
  # an empty owner and takes this run for a stale one.
  echo "$$" > "$run_dir/owner.new" && mv "$run_dir/owner.new" "$run_dir/owner"
  export GLYPH_RIG_DIR=$run_dir
}

# display_number_from FILE PID: the display number a server started with
# -displayfd writes into FILE, once it has written it whole (empty when the
# server PID ends first or takes over 10 s).
display_number_from() {
  local i
  for ((i = 0; i < 1000; i++)); do
    [[ -s $1 ]] && grep -q $'\n' "$1" && break
    kill -0 "$2" 2>/dev/null || break
    sleep 0.01
  done
  tr -dc '0-9' < "$1"
}

# start_display NAME: an Xvfb of GLYPH_SCREEN on a display number it picks
# itself (-displayfd), and the compositor; exports DISPLAY, GLYPH_SCREEN and
# GLYPH_DISPLAY_PID.
# Logs go to run_dir. NAME prefixes the error messages.
start_display() {
  local display_file number i
  screen=${GLYPH_SCREEN:-1024x768x24}
  export GLYPH_SCREEN=$screen
  if [[ ${GLYPH_USE_DISPLAY:-0} == 1 && -n ${DISPLAY:-} ]]; then
    return 0  # the caller's display
  fi
  if [[ -n ${GLYPH_MONITORS:-} ]]; then
    start_monitors_display "$1"
    return
  fi
  display_file=$run_dir/display
  : > "$display_file"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset \
       3>"$display_file" >"$run_dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  echo "$xvfb_pid" > "$run_dir/xvfb.pid"
  number=$(display_number_from "$display_file" "$xvfb_pid")
  if [[ -z $number ]]; then
    echo "$1: Xvfb did not start:" >&2
    cat "$run_dir/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=:$number
  # The server's pid, so that a check can tell this run's server from a
  # later one on the same display number.
  export GLYPH_DISPLAY_PID=$xvfb_pid
  if [[ ${GLYPH_COMPOSITOR:-1} == 1 ]] && command -v xcompmgr >/dev/null; then
    xcompmgr -n >"$run_dir/xcompmgr.log" 2>&1 &
    compositor_pid=$!
  fi
}

# stop_display: ends the compositor and the Xvfb, if this run started them.
stop_display() {
  [[ -n $compositor_pid ]] && { kill "$compositor_pid" 2>/dev/null; wait "$compositor_pid" 2>/dev/null; }
  [[ -n $xvfb_pid ]] && { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }
  compositor_pid= xvfb_pid=
  return 0
}

# end_run NAME STATUS: the last of a run's clean-up. Kills the command
# (command_pid) if it still runs, stops the display, removes the run's
# folder (kept with GLYPH_KEEP_RUN=1) and exits with STATUS.
end_run() {
  [[ -n ${command_pid:-} ]] && { kill -KILL "$command_pid" 2>/dev/null; wait "$command_pid" 2>/dev/null; }
  stop_display
  if [[ ${GLYPH_KEEP_RUN:-0} == 1 ]]; then
    rm -f "$run_dir/owner"  # not stale: kept on purpose
    echo "$1: kept $run_dir" >&2
  else
    rm -rf "$run_dir"
  fi
  exit "$2"
}

# trap_run_end FUNCTION: FUNCTION runs when the script exits; a signal makes
# it exit with the shell's code for that signal first.
trap_run_end() {
  trap "$1" EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  trap 'exit 129' HUP
}
