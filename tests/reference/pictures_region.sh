#!/usr/bin/env bash
# The zoomed view of rectangles of the upright picture (moxilo-probe
# --region) against the full decode's: the exact area average over the same
# rectangle (ImageMagick's -scale of the crop) where the box shows at least a
# picture pixel per box pixel, else bilinear samples of it
# (pictures_region_bilinear.py); within 1 per channel. The full decodes are
# those of the other reference tests: ImageMagick for JPEG (turned upright)
# and PNG, dwebp for WebP, blended over white. Over the corpus's JPEG and
# PNG pictures, the WebP fixtures, the smooth 24-megapixel JPEG photo
# (tools/generators/make_bench_photos.sh, made once) and its WebP twin when
# tools/generators/make_bench_webp.sh has made it. A lossy WebP viewed at
# less than 1:1 is decoded shrunk by the library, as its stretched view is:
# its difference is printed. Each JPEG is looked at twice: straight from the
# file, and as the program does after opening it (--opened), when a
# multi-scan file's view comes from the coefficients the open kept; the
# 24-megapixel progressive photo that way only.
# Usage: pictures_region.sh PROBE CORPUS_DIR WORK_DIR [PHOTO_DIR]
set -uo pipefail

probe=${1:?usage: pictures_region.sh PROBE CORPUS_DIR WORK_DIR [PHOTO_DIR]}
corpus=${2:?usage: pictures_region.sh PROBE CORPUS_DIR WORK_DIR [PHOTO_DIR]}
work=${3:?usage: pictures_region.sh PROBE CORPUS_DIR WORK_DIR [PHOTO_DIR]}
photos=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
compare="python3 $here/pictures_compare.py"
convert=$(command -v convert-im6.q16 || command -v convert)
rm -rf "$work"
mkdir -p "$work"
"$here/../fixtures/webp/make_webp_fixtures.sh" "$work/webp" >/dev/null 2>&1 || { echo "FAIL: WebP fixtures"; exit 1; }
if [ -n "$photos" ]; then "$here/../../tools/generators/make_bench_photos.sh" "$photos" || exit 1; fi
passed=0
failed=0

# The rectangles looked at in a W x H picture: the whole; the largest of
# the box's shape, centred (the zoomed view at cover); a 1:1 view off-centre;
# the lower right quarter; a view zoomed past 1:1 (34 x 32.5, at fractional
# places); a thin one at the top-left corner.
rectangles() {
  local w=$1 h=$2
  echo "0 0 $w $h"
  local cw=$w ch=$(((w * 130 + 135) / 136))
  if [ "$ch" -gt "$h" ]; then ch=$h; cw=$(((h * 136 + 129) / 130)); fi
  echo "$(((w - cw) / 2)) $(((h - ch) / 2)) $cw $ch"
  if [ "$w" -ge 136 ] && [ "$h" -ge 130 ]; then echo "$(((w - 136) * 2 / 3)) $(((h - 130) / 3)) 136 130"; fi
  if [ "$w" -ge 272 ] && [ "$h" -ge 260 ]; then echo "$((w / 2)) $((h / 2)) $((w - w / 2)) $((h - h / 2))"; fi
  if [ "$w" -ge 40 ] && [ "$h" -ge 40 ]; then echo "$((w / 3)).25 $((h / 2)).5 34 32.5"; fi
  echo "0 0 $(((w + 7) / 8)) $(((h + 7) / 8))"
}

# check NAME FILE FULL_REFERENCE STRICT [PROBE_OPTION]: every rectangle of
# FILE against FULL_REFERENCE.
check() {
  local name=$1 file=$2 full=$3 strict=$4 option=${5:-}
  local size w h
  size=$($convert "$full" -format '%w %h' info:) || { echo "FAIL $name: no reference"; failed=$((failed + 1)); return; }
  read -r w h <<<"$size"
  while read -r x y rw rh; do
    local what="$name ($x $y $rw $rh)${option:+ $option}"
    if ! out=$("$probe" "$file" --region "$x" "$y" "$rw" "$rh" "$work/ours.ppm" $option); then
      echo "FAIL $what: probe: $out"
      failed=$((failed + 1))
      continue
    fi
    local area=0
    awk -v w="$rw" -v h="$rh" 'BEGIN { exit !(w >= 136 && h >= 130) }' && area=1
    if [ "$area" -eq 1 ]; then
      $convert "$full" -crop "${rw}x${rh}+${x}+${y}" +repage -scale '136x130!' -depth 8 "ppm:$work/reference.ppm"
    else
      python3 "$here/pictures_region_bilinear.py" "$full" "$x" "$y" "$rw" "$rh" "$work/reference.ppm"
    fi
    if why=$($compare "$work/ours.ppm" "$work/reference.ppm" 1); then
      passed=$((passed + 1))
    elif [ "$strict" = strict ] || [ "$area" -eq 0 ] || [ "$rw" -le 136 ]; then
      echo "FAIL $what: $why"
      failed=$((failed + 1))
    else
      echo "$what (lossy WebP shrunk by the library): $why"
    fi
  done < <(rectangles "$w" "$h")
}

while IFS=$'\t' read -r file expect; do
  path="$corpus/$file"
  case "$expect" in
    jpeg) $convert "$path" -depth 8 "ppm:$work/full.ppm" ;;
    jpeg-upright) $convert "$path" -auto-orient -depth 8 "ppm:$work/full.ppm" ;;
    im | im-flat)
      case "$file" in *.png) ;; *) continue ;; esac
      $convert "$path" -background white -flatten -alpha off -depth 8 "ppm:$work/full.ppm" ;;
    *) continue ;;
  esac
  check "$file" "$path" "$work/full.ppm" strict
  case "$expect" in jpeg*) check "$file" "$path" "$work/full.ppm" strict --opened ;; esac
done <"$corpus/manifest.tsv"

for file in "$work"/webp/*.webp; do
  webpinfo "$file" | grep -q 'Animation: 1' && continue
  dwebp -quiet "$file" -pam -o "$work/full.pam"
  $convert "$work/full.pam" -background white -alpha remove -alpha off -depth 8 "ppm:$work/full.ppm"
  strict=strict
  webpinfo "$file" | grep -q 'Format: Lossless' || strict=lossy
  check "$(basename "$file")" "$file" "$work/full.ppm" "$strict"
done

if [ -n "$photos" ]; then
  for file in "$photos"/photo-smooth-q80.jpg "$photos"/photo-smooth-q80.webp "$photos"/photo-progressive-q85.jpg; do
    [ -e "$file" ] || continue
    case "$file" in
      *.webp)
        dwebp -quiet "$file" -ppm -o "$work/full.ppm"
        check "$(basename "$file")" "$file" "$work/full.ppm" lossy ;;
      *progressive*)
        $convert "$file" -auto-orient -depth 8 "ppm:$work/full.ppm"
        check "$(basename "$file")" "$file" "$work/full.ppm" strict --opened ;;
      *)
        $convert "$file" -auto-orient -depth 8 "ppm:$work/full.ppm"
        check "$(basename "$file")" "$file" "$work/full.ppm" strict ;;
    esac
  done
fi

echo "$passed passed, $failed failed"
[ "$passed" -gt 50 ] && [ "$failed" -eq 0 ]
