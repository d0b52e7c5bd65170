#!/bin/sh
# Stands in for the web browser inside the test prefix: Wine's shell hands it
# every address the program opens, and it appends the address to the run's
# log so a test can see what was opened.
log=${GLYPH_URL_LOG_UNIX:-/dev/null}
for url in "$@"; do
  printf '%s\n' "$url" >> "$log"
done
