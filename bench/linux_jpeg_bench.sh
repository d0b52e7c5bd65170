#!/bin/sh
# Runs linux_jpeg_bench on a 20-megapixel baseline and progressive JPEG and
# a 100-megapixel baseline one (and 2- and 4-megapixel progressive ones), for the art's asked size (640 x 360) and the
# saver's (1920 x 1080): each decoder and the whole loader, three runs each,
# one process a run. Prints the median time and the largest peak RSS.
#   linux_jpeg_bench.sh BENCH_PROGRAM PICTURE_FOLDER
set -eu
bench=$1
dir=$2
mkdir -p "$dir"
make() {
  [ -s "$dir/$1" ] || "$bench" make "$dir/$1" "$2" "$3" "$4"
}
make baseline-20mp.jpg 5472 3648 baseline
make progressive-20mp.jpg 5472 3648 progressive
make baseline-100mp.jpg 12240 8160 baseline
make progressive-2mp.jpg 1920 1080 progressive
make progressive-4mp.jpg 2448 1632 progressive
echo "Linux JPEG decoders, $(nproc) cores; median of 3 runs, largest peak RSS"
printf '%-22s %-10s %-18s %-16s %10s %12s\n' picture cover decoder output "time ms" "peak RSS MB"
for picture in baseline-20mp.jpg progressive-20mp.jpg baseline-100mp.jpg progressive-2mp.jpg \
    progressive-4mp.jpg; do
  printf '  (%s: %s MB)\n' "$picture" "$(du -m "$dir/$picture" | cut -f1)"
  for cover in "640 360" "1920 1080"; do
    for decoder in libjpeg libjpeg-unlimited portable parallel loader; do
      runs=$(for i in 1 2 3; do "$bench" decode $decoder "$dir/$picture" $cover || true; done)
      time=$(echo "$runs" | awk '{for (i = 1; i <= NF; i++) if ($i == "time_ms") print $(i + 1)}' | sort -n | sed -n 2p)
      peak=$(echo "$runs" | awk '{for (i = 1; i <= NF; i++) if ($i == "peak_rss_mb") print $(i + 1)}' | sort -n | tail -1)
      output=$(echo "$runs" | head -1 | awk '{print $4}')
      failed=$(echo "$runs" | grep -c FAILED || true)
      [ "$failed" -eq 0 ] || output="$output (failed)"
      printf '%-22s %-10s %-18s %-16s %10.1f %12.1f\n' "$picture" "$(echo $cover | tr ' ' x)" \
        $decoder "$output" "$time" "$peak"
    done
  done
done
