#!/usr/bin/env bash
# The program's JPEG path to the box (decoded at a reduced scale, then area
# averaged) against the exact area average of the full-size decode: within 1
# per channel on every JPEG of the reference corpus and on three 24-megapixel
# photos (made by tools/generators/make_bench_photos.sh, once) and one of them turned.
# Usage: pictures_fast_jpeg.sh PROBE CORPUS_DIR PHOTO_DIR
set -uo pipefail

probe=${1:?usage: pictures_fast_jpeg.sh PROBE CORPUS_DIR PHOTO_DIR}
corpus=${2:?usage: pictures_fast_jpeg.sh PROBE CORPUS_DIR PHOTO_DIR}
photos=${3:?usage: pictures_fast_jpeg.sh PROBE CORPUS_DIR PHOTO_DIR}
"$(cd "$(dirname "$0")/../.." && pwd)/tools/generators/make_bench_photos.sh" "$photos" || exit 1
# The smooth photo stored as a phone stores a portrait, a quarter turn off:
# its scale is chosen for the turned box.
turned="$photos/photo-smooth-q80-orientation-6.jpg"
if [ ! -s "$turned" ]; then
  cp "$photos/photo-smooth-q80.jpg" "$turned.tmp" &&
    exiftool -q -n -overwrite_original -Orientation=6 "$turned.tmp" && mv "$turned.tmp" "$turned" || exit 1
fi

failed=0
checked=0
for file in "$corpus"/*.jpg "$photos"/*.jpg; do
  [ "$(head -c 2 "$file" | od -An -tx1 | tr -d ' ')" = ffd8 ] || continue
  out=$("$probe" "$file" --against-full) || { echo "FAIL $file: $out"; failed=$((failed + 1)); continue; }
  largest=$(sed -n 's/^largest difference: //p' <<<"$out")
  echo "$(basename "$file"): $(tr '\n' ' ' <<<"$out")"
  checked=$((checked + 1))
  if [ "$largest" -gt 1 ]; then echo "FAIL $file: largest difference $largest"; failed=$((failed + 1)); fi
done
echo "$checked JPEG files checked, $failed failed"
[ "$checked" -gt 3 ] && [ "$failed" -eq 0 ]
