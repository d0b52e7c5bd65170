# rig_test_kit.sh: what the rig's own checks share; sourced by them. Sets
# rig (with-display.sh), work (a scratch folder removed on exit) and
# failures, and gives fail, gone and display_is_gone.
rig=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/with-display.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/$(basename "$0" .sh).XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

gone() {  # gone PID: true once the process has ended (within 2 s)
  local i
  for ((i = 0; i < 200; i++)); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.01
  done
  return 1
}

# A command under the rig writes "$DISPLAY $GLYPH_DISPLAY_PID" (the server's
# pid) with this, so that a display number another run takes up at once is
# not mistaken for this run's server.
record_display='echo "$DISPLAY $GLYPH_DISPLAY_PID"'

display_is_gone() {  # display_is_gone ":N PID": the run's own server has ended
  local server=${1#* }
  if [[ $server =~ ^[0-9]+$ ]]; then
    gone "$server"
  else
    ! xdpyinfo -display "${1%% *}" >/dev/null 2>&1
  fi
}
