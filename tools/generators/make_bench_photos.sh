#!/usr/bin/env bash
# Makes the three 6000 x 4000 JPEG photos of the JPEG benchmark (and of the
# fast-path comparison, when it is asked for them) in OUT_DIR, once:
#   photo-smooth-q80.jpg        a smooth photo-like picture, quality 80
#   photo-grain-q92.jpg         the same with sensor-like grain, quality 92, 4:2:2
#   photo-progressive-q85.jpg   the smooth one, progressive, quality 85
# Usage: make_bench_photos.sh OUT_DIR [WIDTHxHEIGHT]
set -euo pipefail

out=${1:?usage: make_bench_photos.sh OUT_DIR [WIDTHxHEIGHT]}
size=${2:-6000x4000}
convert=$(command -v convert-im6.q16 || command -v convert)
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

make() {
  local name=$1
  shift
  [ -s "$out/$name" ] && return
  # A plasma made small and enlarged: smooth areas and soft edges, as a photo
  # has, without a 24-megapixel plasma's cost.
  [ -s "$tmp/base.ppm" ] || $convert -size 750x500 -seed 17 plasma:fuchsia-yellow -blur 0x2 \
    -resize "$size!" "$tmp/base.ppm"
  $convert "$tmp/base.ppm" "$@" "$out/$name.tmp.jpg"
  mv "$out/$name.tmp.jpg" "$out/$name"
}

make photo-smooth-q80.jpg -quality 80 -sampling-factor 2x2
make photo-grain-q92.jpg -attenuate 0.25 +noise Gaussian -quality 92 -sampling-factor 2x1
make photo-progressive-q85.jpg -quality 85 -sampling-factor 2x2 -interlace JPEG
