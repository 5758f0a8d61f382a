#!/usr/bin/env bash
# Runs a Windows program under Wine on a virtual screen:
#   tools/wine/run_program.sh STATE_DIR PROGRAM.exe [ARGS...]
# STATE_DIR holds the 64-bit prefix (made once, guarded by a lock) and the
# display's logs. Uses $DISPLAY when MOXILO_DISPLAY=keep, else starts its own Xvfb
# on a free display. The prefix has a 1024x768 virtual desktop, so windows get
# their borders and the screen is 1024x768; LC_ALL=zh_CN.UTF-8 gives code page 936,
# or MOXILO_LC_ALL another (zh_TW.UTF-8 950, en_US.UTF-8 1252, ja_JP.UTF-8 932):
# Wine takes the ANSI code page from the locale. A prefix keeps what it set up
# for the code page it last ran under, so each code page has a STATE_DIR of its own.
# Everything it started is stopped, also on failure; the exit status is the program's (Wine keeps it non-zero).
# A 32-bit PROGRAM needs 32-bit Wine; where this machine cannot run it, the
# script says why and exits with 77, which ctest reports as a skip.
set -uo pipefail
state=$(realpath -m "$1"); shift
here=$(cd "$(dirname "$0")" && pwd)
WINE=/usr/lib/wine/wine64
WS=/usr/lib/wine/wineserver
WINE32=/usr/lib/wine/wine
readonly skip_status=77

# "PE32" (i686) or "PE32+" (x86_64), from the optional header's magic.
pe_kind() {
  local offset magic
  offset=$(od -An -t u4 -j 60 -N 4 "$1" 2>/dev/null | tr -d ' ')
  [ -n "$offset" ] || return 1
  magic=$(od -An -t x2 -j $((offset + 24)) -N 2 "$1" 2>/dev/null | tr -d ' ')
  case $magic in 010b) echo PE32 ;; 020b) echo PE32+ ;; *) return 1 ;; esac
}

# Whether this machine runs 32-bit Windows programs: wine32 installed and a
# kernel that executes its 32-bit loader.
wine32_status() {
  [ -x "$WINE32" ] && [ -x /usr/lib/wine/wineserver32 ] || { echo missing; return; }
  "$WINE32" --version >/dev/null 2>&1 && echo present || echo unusable
}

# "宋体" (SimSun) is not installed here, and the face Wine substitutes has
# lines of about 23 px at height -20, too tall for the contact button's seven
# lines. AR PL UMing CN is a Song face whose lines are about 21 px, as on Windows.
song_face="AR PL UMing CN"
map_song_face() {
  local key='HKCU\Software\Wine\Fonts\Replacements' face
  for face in "宋体" SimSun; do
    env -u DISPLAY "$WINE" reg add "$key" /v "$face" /t REG_SZ /d "$song_face" /f >/dev/null 2>&1 || return 1
  done
}
readonly prefix_recipe="recipe=2"

# setup_step NAME COMMAND...: one step of making the prefix, tried twice.
. "$here/setup_step.sh"

program_kind=$(pe_kind "$1" || echo other)
wine32=$(wine32_status)
if [ "$program_kind" = PE32 ] && [ "$wine32" != present ]; then
  case $wine32 in
    missing) echo "SKIPPED: $(basename "$1") is 32-bit and 32-bit Wine (wine32) is not installed; tools/bootstrap.sh installs it where the kernel runs 32-bit programs" ;;
    *) echo "SKIPPED: $(basename "$1") is 32-bit and this kernel runs no 32-bit programs" ;;
  esac
  exit $skip_status
fi
export WINEPREFIX="$state/prefix" WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe='
export LC_ALL=${MOXILO_LC_ALL:-zh_CN.UTF-8}
mkdir -p "$state"

(
  flock 9
  # The stamp records how the prefix was made. A prefix made before wine32
  # was installed cannot start 32-bit programs (0xC0000135), so it is made
  # again once wine32 works; so is one from an older recipe.
  if [ -f "$WINEPREFIX/.ready" ]; then
    made=$(cat "$WINEPREFIX/.ready")
    [ "$made" = "$prefix_recipe wine32=present" ] && exit 0
    [ "$made" = "$prefix_recipe wine32=$wine32" ] && exit 0
  fi
  rm -rf "$WINEPREFIX"
  setup_step wineboot env -u DISPLAY "$WINE" wineboot -i &&
    setup_step desktop env -u DISPLAY "$WINE" regedit /S "$here/desktop.reg" &&
    setup_step fonts cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" &&
    setup_step song-face map_song_face &&
    setup_step registry-flush "$WS" -w && echo "$prefix_recipe wine32=$wine32" >"$WINEPREFIX/.ready"
) 9>"$state/.lock" || { echo "wine prefix setup failed (the step above says which)" >&2; exit 1; }

xvfb=
if [ "${MOXILO_DISPLAY:-}" != keep ] || [ -z "${DISPLAY:-}" ]; then
  rm -f "$state/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$state/display" 2>"$state/xvfb.log" &
  xvfb=$!
  for _ in $(seq 200); do [ -s "$state/display" ] && break; sleep 0.05; done
  [ -s "$state/display" ] || { echo "Xvfb did not start, see $state/xvfb.log" >&2; kill $xvfb; exit 1; }
  export DISPLAY=":$(cat "$state/display")"
fi

cleanup() {
  "$WS" -k 2>/dev/null
  "$WS" -w 2>/dev/null
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; fi
}
trap cleanup EXIT

timeout --kill-after=10 "${MOXILO_WINE_TIMEOUT:-600}" "$WINE" "$@"
status=$?
exit $status
