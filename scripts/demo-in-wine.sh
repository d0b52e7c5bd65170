#!/bin/bash
# demo-in-wine.sh PROGRAM SECONDS [SCREENSHOT]
# Runs inside with-wine.sh: starts the saver, lets it run, saves a
# screenshot of the display when asked. with-wine.sh stops the rest.
set -uo pipefail
program=$1 seconds=$2 screenshot=${3:-}

cd "$(dirname "$program")"
/usr/lib/wine/wine64 "$program" /s &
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
else
  echo "The saver ended by itself."
fi
