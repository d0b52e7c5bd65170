#!/bin/bash
# cmake --install puts the program and its man page where they belong, and
# the installed program runs.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/glyphorama-art" || { echo "no bin/glyphorama-art" >&2; exit 1; }
gzip -t "$prefix/share/man/man1/glyphorama-art.1.gz" || { echo "no compressed man page" >&2; exit 1; }
# man is not on every machine; where it is, the page must render.
if command -v man >/dev/null; then
  man -l "$prefix/share/man/man1/glyphorama-art.1.gz" 2>/dev/null | grep -q -- "--columns" ||
    { echo "man page does not render" >&2; exit 1; }
fi
"$prefix/bin/glyphorama-art" --version | grep -q '^glyphorama-art ' ||
  { echo "installed program does not run" >&2; exit 1; }
