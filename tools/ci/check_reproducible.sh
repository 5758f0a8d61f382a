#!/usr/bin/env bash
# CI check of the download for Windows users:
# 1. Reproducible: tools/package.sh runs in two clones of the current commit, in
#    two folders of different names and lengths, one after the other, and the
#    two zips must be the same bytes; a difference names the member that differs.
# 2. Tested: the zip's moxilo.exe must be build/win32/moxilo.exe, the program
#    that the i686 end-to-end tests run (that build is linked stripped too). The
#    clones hold the last commit only, so with uncommitted changes this part is
#    skipped and says so.
# Prints one "package:" line per result; exits non-zero on any difference.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
compare=(python3 "$root/tools/ci/compare_zips.py")
commit=$(git rev-parse HEAD)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

start=$SECONDS
zips=()
for clone in a second-clone; do
  dir="$work/$clone"
  git clone -q "$root" "$dir"
  git -C "$dir" checkout -q --detach "$commit"
  if ! (cd "$dir" && bash tools/package.sh) >"$work/$clone.log" 2>&1; then
    tail -n 40 "$work/$clone.log"
    echo "package: FAILED to build in $dir"
    exit 1
  fi
  zips+=("$(ls "$dir"/dist/moxilo-*-win32.zip)")
done
echo "package: two builds of $commit took $((SECONDS - start)) s"

status=0
"${compare[@]}" zips "${zips[0]}" "${zips[1]}" | sed 's/^/package: /' || status=1

if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "package: skipped the comparison with build/win32/moxilo.exe: uncommitted changes, and the clones build the last commit"
elif [ ! -f build/win32/moxilo.exe ]; then
  echo "package: build/win32/moxilo.exe missing: build the win32 preset first"
  status=1
else
  "${compare[@]}" member "${zips[0]}" moxilo.exe build/win32/moxilo.exe | sed 's/^/package: /' || status=1
fi
[ $status -eq 0 ] && echo "package: PASSED" || echo "package: FAILED"
exit $status
