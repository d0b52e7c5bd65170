#!/bin/bash
# Runs the X11 saver's benchmarks on an Xvfb of 1920 x 1080 of their own:
# slide time and CPU in process (x11_saver_bench), and the peak memory of
# the real program with a 100-megapixel JPEG in its folder.
#
# usage: run-x11-bench.sh BENCH PROGRAM SLIDE_FOLDER SCREEN_FOLDER HUGE_FOLDER PROGRESSIVE_FOLDER
set -euo pipefail
bench=$1 program=$2 slide=$3 screen=$4 huge=$5 progressive=$6

exec {numbers}<> <(:)
# -noreset: each hack run below connects as the one before leaves.
Xvfb -displayfd "$numbers" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
hack=
trap '[[ -n $hack ]] && kill $hack 2>/dev/null; kill $xvfb; wait 2>/dev/null' EXIT
read -r -t 10 -u "$numbers" number
export DISPLAY=:$number
echo "machine: $(nproc) cores; Xvfb 1920x1080x24"

"$bench" slide "$slide" 6
"$bench" cpu "$screen" 10

# The first picture under 100,000 empty files in 100 folders, the picture
# in the middle one, beside the picture alone in a folder; the tree's
# folders an hour old, as a tree that has stood a while. Once with names
# that are no picture's, once with all of them named .jpg (each one a
# picture to try, which fails).
trees=$(mktemp -d)
trap '[[ -n $hack ]] && kill $hack 2>/dev/null; kill $xvfb; rm -rf "$trees"; wait 2>/dev/null' EXIT
mkdir -p "$trees/alone"
cp "$screen"/*.jpg "$trees/alone/picture.jpg"
for kind in txt jpg; do
  for ((d = 0; d < 100; d++)); do
    folder=$(printf '%s/%s/d%03d' "$trees" "$kind" "$d")
    mkdir -p "$folder"
    (cd "$folder" && touch $(printf "n%04d.$kind " $(seq 0 999)))
  done
  cp "$screen"/*.jpg "$trees/$kind/d050/picture.jpg"
  find "$trees/$kind" -type d -exec touch -d '1 hour ago' {} +
  "$bench" first "$trees/$kind" "$trees/alone"
done

# The whole program on the root window, showing one picture over and over
# (fast fades), read at its highest resident size after 12 s: the screen's
# own picture for reference, then the 100-megapixel JPEG, baseline and
# progressive.
peak_of() {
  "$program" --root --folder "$1" --fade-speed 1 --fades 1 >/dev/null &
  hack=$!
  sleep 12
  awk '/VmHWM/ { print $2 }' /proc/$hack/status
  kill $hack
  wait $hack 2>/dev/null || true
  hack=
}
reference=$(peak_of "$screen")
echo "peak memory with a 1920x1080 JPEG: $((reference / 1024)) MB (VmHWM after 12 s)"
highest=0
for folder in "$huge" "$progressive"; do
  peak=$(peak_of "$folder")
  kind=baseline; [[ $folder == "$progressive" ]] && kind=progressive
  echo "peak memory with a 100-megapixel $kind JPEG: $((peak / 1024)) MB," \
       "$(awk -v p="$peak" -v r="$reference" 'BEGIN { printf "%.2f", p / r }')x the 1920x1080 one's"
  if ((peak > highest)); then highest=$peak; fi
done
verdict=met
if ((highest >= 100 * 1024)); then verdict=MISSED; fi
echo "goal: a 100-megapixel JPEG of either kind under 100 MB: $((highest / 1024)) MB -> $verdict"
