#!/usr/bin/env bash
# A fuzzing session, a developer tool (the test suite only replays the seeds):
# builds the fuzz preset and runs the fuzzer NAME for SECONDS (600 unless
# given), at the lowest priority, over a scratch copy of its seed corpus
# fuzz/corpus/NAME and, read-only, the generated picture corpus and every
# picture fuzzer's seeds (picture fuzzers) or the 33 skins (the skin fuzzer). An input that runs over a second
# or needs over 2 GB is a finding, like a crash or a broken invariant.
# Everything stays in build/fuzz/sessions/NAME: the grown corpus, findings/
# and fuzz.log; the closing lines give the session's counts.
# With --merge, the committed seed corpus is then remade: the fewest inputs, the
# smallest first, that reach every feature that the old seeds, the session and
# the read-only seeds reached, from inputs under 64 KB.
# Further arguments go to libFuzzer (e.g. -max_len=4096).
# Usage: tools/fuzz.sh [--merge] NAME [SECONDS] [LIBFUZZER_ARGS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

merge=0
if [ "${1:-}" = --merge ]; then merge=1; shift; fi
name=${1:?usage: tools/fuzz.sh [--merge] NAME [SECONDS] [LIBFUZZER_ARGS...]}
seconds=${2:-600}
shift $(($# >= 2 ? 2 : 1))
if [ ! -f "fuzz/$name.cpp" ]; then
  echo "no fuzzer fuzz/$name.cpp; the fuzzers:" $(cd fuzz && ls *_fuzzer.cpp | sed 's/\.cpp$//') >&2
  exit 2
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 2 --target "$name"
fuzzer=build/fuzz/fuzz/$name

session=build/fuzz/sessions/$name
rm -rf "$session"
mkdir -p "$session/corpus" "$session/findings"
seeds=fuzz/corpus/$name
if [ -d "$seeds" ]; then cp -r "$seeds/." "$session/corpus/"; fi
extra=()
case "$name" in
  picture_*)
    if [ ! -f build/fuzz/picture-corpus/manifest.tsv ]; then
      bash tools/generators/make_picture_corpus.sh build/fuzz/picture-corpus >/dev/null
    fi
    # The pictures of the tests as well: PngSuite, the damaged PNGs made of
    # it, and the WebP fixtures.
    pictures=build/fuzz/test-pictures
    if [ ! -f "$pictures/.ready" ]; then
      rm -rf "$pictures"
      mkdir -p "$pictures/pngsuite" "$pictures/broken-png" "$pictures/webp"
      suite=${MOXILO_DEPS_CACHE:-/var/cache/moxilo-deps}/libpng1.6/contrib/pngsuite
      cp "$suite"/*.png "$pictures/pngsuite/"
      python3 tools/generators/make_broken_pngs.py "$suite" "$pictures/broken-png" >/dev/null
      bash tests/fixtures/webp/make_webp_fixtures.sh "$pictures/webp" >/dev/null
      rm -f "$pictures/webp"/*.ppm  # the fixtures' references, no pictures to decode
      touch "$pictures/.ready"
    fi
    extra=(build/fuzz/picture-corpus "$pictures" fuzz/corpus/picture_*) ;;
  skin_*)
    extra=(resources/skins) ;;
esac

echo "fuzzing $name for $seconds s; log: $session/fuzz.log"
# The per-input limit is wall-clock time, and a session at the lowest priority
# on a busy machine can miss it with an input that is not slow at all. So a
# timeout is run again on its own: one that then stays within the limit is
# set aside as spurious and the session goes on for the rest of its time.
status=0
deadline=$((SECONDS + seconds))
spurious=0
: >"$session/fuzz.log"
while :; do
  left=$((deadline - SECONDS))
  [ "$left" -gt 0 ] || break
  status=0
  # Inputs are held to 64 KB, as the seeds are: a larger picture of the
  # tests, taken whole, would cost near the per-input limit under the
  # sanitizers however sound its decoding.
  nice -n 19 "$fuzzer" -timeout=1 -rss_limit_mb=2048 -max_len=65536 -max_total_time="$left" -print_final_stats=1 \
    -artifact_prefix="$session/findings/" "$@" "$session/corpus" "${extra[@]}" >>"$session/fuzz.log" 2>&1 ||
    status=$?
  [ "$status" -ne 0 ] || break
  finding=$(find "$session/findings" -maxdepth 1 -type f -name 'timeout-*' | head -n 1)
  [ -n "$finding" ] || break
  if "$fuzzer" -timeout=1 -rss_limit_mb=2048 "$finding" >"$session/recheck.log" 2>&1; then
    mkdir -p "$session/spurious"
    mv "$finding" "$session/spurious/"
    spurious=$((spurious + 1))
    status=0
  else
    break
  fi
done
grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)' "$session/fuzz.log" || true
grep -E '^stat::number_of_executed_units' "$session/fuzz.log" |
  awk '{ runs += $2 } END { print "stat::number_of_executed_units (all rounds): " runs }'
grep -E '^stat::' "$session/fuzz.log" | tail -n 5 || true
echo "timeouts that ran within the limit on their own (machine load): $spurious"

if [ "$merge" -eq 1 ]; then
  # Seeds stay small: the deep paths need no input over 64 KB.
  candidates=$session/candidates
  fresh=$session/merged
  mkdir -p "$candidates" "$fresh"
  find "$session/corpus" "${extra[@]}" -type f -size -64k -exec cp -t "$candidates" --backup=numbered {} +
  nice -n 19 "$fuzzer" -merge=1 -timeout=1 -rss_limit_mb=2048 -artifact_prefix="$session/findings/" \
    "$fresh" "$candidates" >"$session/merge.log" 2>&1
  rm -rf "$seeds"
  mkdir -p "$seeds"
  cp "$fresh"/* "$seeds/"
  echo "$seeds: $(find "$seeds" -type f | wc -l) files, $(du -sb --apparent-size "$seeds" | cut -f1) bytes"
  nice -n 19 "$fuzzer" -runs=0 "$seeds" 2>&1 | grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)' || true
fi

echo "corpus: $(find "$session/corpus" -type f | wc -l) files;" \
  "findings: $(find "$session/findings" -type f | wc -l) (in $session/findings)"
if [ "$status" -ne 0 ]; then
  echo "the fuzzer stopped on a finding (status $status); the end of $session/fuzz.log:" >&2
  tail -n 40 "$session/fuzz.log" >&2
  exit 1
fi
