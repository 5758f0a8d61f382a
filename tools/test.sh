#!/usr/bin/env bash
# Builds everything and runs every test: the native unit tests, tool and
# reference checks, the fuzzers' replays, the same again under ASan and UBSan
# (tests named asan.*), the static checks of both Windows builds and the
# end-to-end tests under Wine against both: the x86_64 twin and the shipped
# i686 program (skipped, with the reason, where this machine runs no 32-bit code).
# First the download for Windows users is made twice and must come out the
# same bytes. Then one ctest run over all build folders (the suite that
# tests/suite/CMakeLists.txt defines), so that its summary counts every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/bootstrap.sh

jobs=$(nproc)
for preset in native asan win64 win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

status=0
# The download, made from build/win32 and from a fresh clone and compared (a
# few minutes); not when ctest was asked for a selection of tests.
if [ $# -eq 0 ]; then
  bash tools/ci/check_reproducible.sh || status=1
else
  echo "package: check skipped (ctest arguments given)"
fi

cmake -S tests/suite -B build/suite >/dev/null
# The reference tests start python3 hundreds of times. Where a version
# manager's shim comes first on PATH (0.1 s a start), the tests use Debian's
# python3 that tools/bootstrap.sh installs (0.02 s).
if [ -x /usr/bin/python3 ] && [ "$(command -v python3)" != /usr/bin/python3 ]; then
  mkdir -p build/python
  ln -sfn /usr/bin/python3 build/python/python3
  export PATH="$root/build/python:$PATH"
fi
if ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
  echo "test: no usable 32-bit Wine here (this kernel runs no 32-bit programs, or wine32 is missing):" \
    "the i686 end-to-end tests will be reported as skipped"
fi
ctest --test-dir build/suite --output-on-failure -j 2 "$@" || status=$?

# The soak tests' figures for both builds, from ctest's log (ctest shows the
# output of passing tests only there).
log=build/suite/Testing/Temporary/LastTest.log
if [ -f "$log" ] && grep -q '^| [a-zA-Z ,]* | \(x86_64\|i686\) |' "$log"; then
  echo "soak figures:"
  grep -m 1 '^| soak | build |' "$log"
  grep '^| [a-zA-Z ,]* | \(x86_64\|i686\) |' "$log"
fi
[ $status -eq 0 ] || echo "test: FAILED (see above: the package check or ctest)"
exit $status
