#!/usr/bin/env bash
# The PNG test suite's basic, interlaced and odd-size pictures for the
# end-to-end test, each beside its reference: ImageMagick's decode (colour
# chunks taken out, as the program ignores them) blended over white and area
# averaged to the 136 x 130 box. Writes OUT/NAME.png, OUT/NAME.ppm and
# OUT/list.txt (the names).
# Usage: make_png_references.sh PNGSUITE_DIR OUT_DIR
set -euo pipefail

suite=${1:?usage: make_png_references.sh PNGSUITE_DIR OUT_DIR}
out=${2:?usage: make_png_references.sh PNGSUITE_DIR OUT_DIR}
here=$(cd "$(dirname "$0")" && pwd)
convert=$(command -v convert-im6.q16 || command -v convert)
rm -rf "$out"
mkdir -p "$out"
for path in "$suite"/basn*.png "$suite"/ibasn*.png "$suite"/ftb*.png "$suite"/ftp*.png \
            "$suite"/iftb*.png "$suite"/iftp*.png "$suite"/interlaced/*.png; do
  name=${path#"$suite"/}
  name=${name//\//-}
  name=${name%.png}
  cp "$path" "$out/$name.png"
  python3 "$here/png_without_colour_chunks.py" "$path" "$out/plain.png"
  $convert "$out/plain.png" -background white -flatten -alpha off -scale '136x130!' -depth 8 "ppm:$out/$name.ppm"
  echo "$name" >>"$out/list.txt"
done
rm -f "$out/plain.png"
