#!/usr/bin/env bash
# The program's WebP path to the box against the exact area average of the
# full decode blended over white (dwebp, then ImageMagick's -scale): within 1
# per channel for every lossless WebP of the unit tests' pictures; for the
# lossy ones, which the library may shrink while decoding, the largest
# difference is printed (and the probe's own --against-full on the bench
# photos, when tools/generators/make_bench_webp.sh has made them).
# Usage: pictures_webp.sh PROBE WORK_DIR [PHOTO_DIR]
set -uo pipefail

probe=${1:?usage: pictures_webp.sh PROBE WORK_DIR [PHOTO_DIR]}
work=${2:?usage: pictures_webp.sh PROBE WORK_DIR [PHOTO_DIR]}
photos=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
compare="python3 $here/pictures_compare.py"
convert=$(command -v convert-im6.q16 || command -v convert)
rm -rf "$work"
"$here/../fixtures/webp/make_webp_fixtures.sh" "$work" >/dev/null 2>&1 || { echo "FAIL: fixtures"; exit 1; }

failed=0
checked=0
for file in "$work"/*.webp; do
  name=$(basename "$file")
  features=$(webpinfo "$file")
  grep -q 'Animation: 1' <<<"$features" && continue
  if ! "$probe" "$file" --scaled "$work/ours.pam" >/dev/null; then
    echo "FAIL $name: no scaled picture"
    failed=$((failed + 1))
    continue
  fi
  dwebp -quiet "$file" -pam -o "$work/full.pam"
  $convert "$work/full.pam" -background white -alpha remove -alpha off -scale '136x130!' -depth 8 \
    "ppm:$work/reference.ppm"
  checked=$((checked + 1))
  if grep -q 'Format: Lossless' <<<"$features"; then
    if why=$($compare "$work/ours.pam" "$work/reference.ppm" 1); then
      echo "$name (lossless): within 1"
    else
      echo "FAIL $name (lossless): $why"
      failed=$((failed + 1))
    fi
  else
    why=$($compare "$work/ours.pam" "$work/reference.ppm" 0) && why="largest difference 0"
    echo "$name (lossy): $why"
  fi
done
if [ -n "$photos" ]; then
  for file in "$photos"/*.webp; do
    [ -e "$file" ] || continue
    webpinfo "$file" | grep -q 'Animation: 1' && continue
    echo "$(basename "$file"): $("$probe" "$file" --against-full | tr '\n' ' ')"
  done
fi
echo "$checked WebP files checked, $failed failed"
[ "$checked" -ge 6 ] && [ "$failed" -eq 0 ]
