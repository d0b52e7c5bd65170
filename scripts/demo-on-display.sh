#!/bin/bash
# demo-on-display.sh SECONDS SCREENSHOT PROGRAM [ARGS...]
# Runs inside the rig (with-display.sh or with-wine.sh): starts a saver, lets
# it run, saves a screenshot of the display when asked. The rig stops the
# rest.
set -uo pipefail
seconds=$1 screenshot=$2
shift 2

"$@" &
saver=$!
# A demo, not a test: the saver is given a fixed time to show itself.
for ((i = 0; i < seconds * 10; i++)); do
  kill -0 "$saver" 2>/dev/null || break
  sleep 0.1
done
if [[ -n $screenshot ]]; then
  import -window root "$screenshot" && echo "Screenshot of the saver: $screenshot"
fi
if kill -0 "$saver" 2>/dev/null; then
  echo "Stopping the saver after $seconds s."
  kill "$saver"
else
  echo "The saver ended by itself."
fi
