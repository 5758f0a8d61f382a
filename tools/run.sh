#!/usr/bin/env bash
# Builds Moxilo and runs it under Wine: the shipped i686 build where this
# machine runs 32-bit programs, else its x86_64 twin. With a display the program
# runs there until you close it; without one it runs on a virtual screen (Xvfb),
# a screenshot of the desktop is written once the window has settled, and the
# program is closed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/bootstrap.sh
preset=win32
/usr/lib/wine/wine --version >/dev/null 2>&1 || preset=win64
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target moxilo

state=build/$preset/wine
program=build/$preset/moxilo.exe
if [ -n "${DISPLAY:-}" ]; then
  MOXILO_DISPLAY=keep exec tools/wine/run_program.sh "$state" "$program"
fi

shot=$root/build/moxilo-screenshot.png
rm -f "$shot"
tools/wine/run_program.sh "$state" "$program" &
runner=$!
# Wait until the desktop shows something and two screenshots in a row agree.
previous=
for _ in $(seq 300); do
  sleep 0.1
  display=$(cat "$state/display" 2>/dev/null) || continue
  screen=$(DISPLAY=":$display" import -window root -depth 8 rgb:- 2>/dev/null | md5sum) || continue
  uniform=$(DISPLAY=":$display" import -window root -format '%[fx:standard_deviation]' info: 2>/dev/null) || continue
  if [ "$uniform" != 0 ] && [ "$screen" = "$previous" ]; then
    DISPLAY=":$display" import -window root "$shot"
    break
  fi
  previous=$screen
done
WINEPREFIX="$root/$state/prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
wait "$runner" 2>/dev/null || true
if [ -f "$shot" ]; then
  echo "No display: Moxilo ($preset build) ran on a virtual screen. Screenshot: $shot"
else
  echo "No display: Moxilo did not show a window; see $state" >&2
  exit 1
fi
