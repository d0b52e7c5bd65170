#!/bin/bash
# demo-in-wine.sh PROGRAM SECONDS [SCREENSHOT]
# Runs inside with-wine.sh: starts the saver, lets it run and saves a
# screenshot as demo-on-display.sh does. with-wine.sh stops the rest.
set -uo pipefail
program=$1 seconds=$2 screenshot=${3:-}

cd "$(dirname "$program")"
exec "$(dirname "${BASH_SOURCE[0]}")/demo-on-display.sh" "$seconds" "$screenshot" \
  /usr/lib/wine/wine64 "$program" /s
