#!/usr/bin/env bash
# The 24-megapixel photo of the end-to-end test of zooming to 1:1 and the
# reference for the spot it shows: djpeg's decode of the whole picture, cut
# here to the 136 x 130 pixels from (LEFT, TOP), so that the Windows side
# reads that much and not the 72 MB decode. The photo comes from
# tools/generators/make_bench_photos.sh, made once in PHOTOS_DIR.
# Writes OUT_DIR/photo.jpg and OUT_DIR/spot-LEFT-TOP.ppm.
# Usage: photo_spot_reference.sh PHOTOS_DIR OUT_DIR LEFT TOP
set -euo pipefail

usage="usage: photo_spot_reference.sh PHOTOS_DIR OUT_DIR LEFT TOP"
photos=${1:?$usage}
out=${2:?$usage}
left=${3:?$usage}
top=${4:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
"$here/../../tools/generators/make_bench_photos.sh" "$photos"
mkdir -p "$out"
cp "$photos/photo-smooth-q80.jpg" "$out/photo.jpg"
spot="$out/spot-$left-$top.ppm"
djpeg -ppm "$out/photo.jpg" | pamcut -left "$left" -top "$top" -width 136 -height 130 >"$spot.tmp"
mv "$spot.tmp" "$spot"
