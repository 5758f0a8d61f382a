#!/usr/bin/env bash
# PNG against ImageMagick: every basic, interlaced and odd-size picture of the
# PNG test suite (basn*, ibasn*, ftb*, ftp*, iftb*, iftp* and interlaced/)
# through moxilo-probe --scaled must be within 1 per channel of the exact area
# average (-scale) of ImageMagick's decode blended over white. The colour
# chunks, which the program ignores, are taken out of ImageMagick's copy.
# Usage: pictures_png_reference.sh PROBE PNGSUITE_DIR
set -uo pipefail

probe=${1:?usage: pictures_png_reference.sh PROBE PNGSUITE_DIR}
suite=${2:?usage: pictures_png_reference.sh PROBE PNGSUITE_DIR}
here=$(cd "$(dirname "$0")" && pwd)
convert=$(command -v convert-im6.q16 || command -v convert)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
passed=0
failed=0

for path in "$suite"/basn*.png "$suite"/ibasn*.png "$suite"/ftb*.png "$suite"/ftp*.png \
            "$suite"/iftb*.png "$suite"/iftp*.png "$suite"/interlaced/*.png; do
  [ -e "$path" ] || { echo "FAIL $path missing"; failed=$((failed + 1)); continue; }
  name=${path#"$suite"/}
  python3 "$here/png_without_colour_chunks.py" "$path" "$tmp/plain.png"
  $convert "$tmp/plain.png" -background white -flatten -alpha off -scale '136x130!' -depth 8 "ppm:$tmp/ref.ppm"
  if ! out=$("$probe" "$path" --scaled "$tmp/ours.pam"); then
    echo "FAIL $name: probe: $out"; failed=$((failed + 1)); continue
  fi
  if why=$(python3 "$here/pictures_compare.py" "$tmp/ours.pam" "$tmp/ref.ppm" 1); then
    passed=$((passed + 1))
  else
    echo "FAIL $name: $why"; failed=$((failed + 1))
  fi
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
