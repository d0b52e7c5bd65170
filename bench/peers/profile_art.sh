#!/bin/bash
# Where glyphorama-art spends its time on one picture at 640 columns: the
# functions that cost most instructions under callgrind (exact, slow, one
# thread at a time), and the sampled cycles under perf when the kernel lets
# this user sample. Run the peer bench first: it makes the pictures.
#
#   bench/peers/profile_art.sh [PICTURE] [GLYPHORAMA-ART]
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
picture=${1:-$source_dir/build/linux/bench/peer-pictures/photo-5472x3648.jpg}
art=${2:-${GLYPHORAMA_ART:-$source_dir/build/linux/bin/glyphorama-art}}
top=${TOP:-25}

for needed in "$picture" "$art"; do
  if [[ ! -e $needed ]]; then
    echo "missing: $needed" >&2
    exit 2
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== callgrind: $art --columns 640 $picture"
valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
  "$art" --columns 640 "$picture" >/dev/null 2>"$work/valgrind.log"
callgrind_annotate --inclusive=no "$work/callgrind.out" 2>/dev/null | sed -n "1,$((top + 25))p"
echo
echo "== callgrind, inclusive"
callgrind_annotate --inclusive=yes "$work/callgrind.out" 2>/dev/null | sed -n "1,$((top + 25))p"

if command -v perf >/dev/null && perf record -q -F 20000 -o "$work/perf.data" -g \
     "$art" --columns 640 "$picture" >/dev/null 2>"$work/perf.log"; then
  echo
  echo "== perf: sampled cycles by library, then by function"
  perf report -i "$work/perf.data" --stdio --no-children --sort dso 2>/dev/null |
    grep -E '^ +[0-9.]+%' | head -n 12
  echo
  perf report -i "$work/perf.data" --stdio --no-children --sort dso,sym 2>/dev/null |
    grep -E '^ +[0-9.]+%' | head -n "$top"
else
  echo "(perf cannot sample here; callgrind's figures above stand alone)"
fi
