#!/usr/bin/env bash
# Makes the WebP pictures of the WebP benchmark (and of the fast-path
# comparison) in OUT_DIR, once:
#   photo-smooth-q80.webp     6000 x 4000, the JPEG benchmark's smooth photo, lossy
#   photo-grain-q90.webp      the same with sensor-like grain, lossy
#   photo-alpha-q80.webp      3000 x 2000 smooth photo with an alpha ramp, lossy
#   screen-lossless.webp      3000 x 2000 lossless, the smooth photo with sharp bars
#   anim-100.webp             100 lossy frames of 480 x 360, 40 ms each
# Usage: make_bench_webp.sh OUT_DIR
set -euo pipefail

out=${1:?usage: make_bench_webp.sh OUT_DIR}
convert=$(command -v convert-im6.q16 || command -v convert)
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

base() {
  [ -s "$tmp/base.ppm" ] || $convert -size 750x500 -seed 17 plasma:fuchsia-yellow -blur 0x2 \
    -resize '6000x4000!' "$tmp/base.ppm"
}
# cwebp OUT [options] on INPUT, written whole or not at all.
encode() {
  local name=$1 input=$2
  shift 2
  [ -s "$out/$name" ] && return
  cwebp -quiet "$@" "$input" -o "$out/$name.tmp"
  mv "$out/$name.tmp" "$out/$name"
}

if [ ! -s "$out/photo-smooth-q80.webp" ]; then base; encode photo-smooth-q80.webp "$tmp/base.ppm" -q 80; fi
if [ ! -s "$out/photo-grain-q90.webp" ]; then
  base
  $convert "$tmp/base.ppm" -seed 5 -attenuate 0.25 +noise Gaussian "$tmp/grain.ppm"
  encode photo-grain-q90.webp "$tmp/grain.ppm" -q 90
fi
if [ ! -s "$out/photo-alpha-q80.webp" ] || [ ! -s "$out/screen-lossless.webp" ]; then
  base
  $convert "$tmp/base.ppm" -resize '3000x2000!' "$tmp/half.ppm"
  $convert "$tmp/half.ppm" \( -size 2000x3000 gradient:black-white -rotate -90 \) -alpha off \
    -compose CopyOpacity -composite "$tmp/alpha.png"
  encode photo-alpha-q80.webp "$tmp/alpha.png" -q 80
  $convert "$tmp/half.ppm" -fill black -draw 'rectangle 100,200 1400,240' -fill white \
    -draw 'rectangle 100,400 2900,402' "$tmp/screen.png"
  encode screen-lossless.webp "$tmp/screen.png" -lossless -m 1
fi
if [ ! -s "$out/anim-100.webp" ]; then
  base
  $convert "$tmp/base.ppm" -resize '4800x360!' "$tmp/strip.ppm"
  args=()
  for i in $(seq 0 99); do
    $convert "$tmp/strip.ppm" -crop "480x360+$((i * 43))+0" +repage "$tmp/f$i.png"
    args+=("$tmp/f$i.png")
  done
  img2webp -lossy -q 75 -d 40 "${args[@]}" -o "$out/anim-100.webp.tmp" >/dev/null
  mv "$out/anim-100.webp.tmp" "$out/anim-100.webp"
fi
