#!/usr/bin/env bash
# CI check of the download for Windows users: the same commit gives the same
# zip, byte for byte, from build folders of different names and lengths, and
# it carries the moxilo.exe that the i686 end-to-end tests ran.
# The zip of build/win32 (the tested program's own build folder) is compared
# with the one tools/package.sh makes in a fresh clone of the current commit,
# elsewhere; a difference names the member that differs. The clone holds the
# last commit only, so with uncommitted changes two clones are compared
# instead, and the tested program is not, which the check says.
# Prints one "package:" line per result; exits non-zero on any difference.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
compare=(python3 "$root/tools/ci/compare_zips.py")
commit=$(git rev-parse HEAD)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The zip that tools/package.sh makes in a clone of the commit at $work/$1.
clone_zip() {
  local dir="$work/$1"
  git clone -q "$root" "$dir"
  git -C "$dir" checkout -q --detach "$commit"
  if ! (cd "$dir" && bash tools/package.sh) >"$work/$1.log" 2>&1; then
    tail -n 40 "$work/$1.log"
    echo "package: FAILED to build in $dir"
    exit 1
  fi
  ls "$dir"/dist/moxilo-*-win32.zip
}

start=$SECONDS
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "package: uncommitted changes: two clones of $commit are compared, not build/win32"
  first=$(clone_zip a)
else
  [ -d build/win32 ] || { echo "package: FAILED: build/win32 missing: build the win32 preset first"; exit 1; }
  rm -rf build/win32/dist
  cmake --build build/win32 --target moxilo_zip >"$work/win32.log" 2>&1 ||
    { tail -n 40 "$work/win32.log"; echo "package: FAILED to make build/win32's zip"; exit 1; }
  first=$(ls build/win32/dist/moxilo-*-win32.zip)
fi
second=$(clone_zip second-clone)
echo "package: the zips of $commit took $((SECONDS - start)) s"

if "${compare[@]}" zips "$first" "$second" | sed 's/^/package: /'; then
  echo "package: PASSED"
else
  echo "package: FAILED"
  exit 1
fi
