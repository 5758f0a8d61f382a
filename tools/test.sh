#!/usr/bin/env bash
# Builds everything and runs every test: the native unit tests, tool and
# reference checks, the fuzzers' smoke replays, the static checks of both
# Windows builds and the end-to-end tests under Wine against both: the x86_64
# twin and the shipped i686 program (skipped, with the reason, where this
# machine runs no 32-bit code).
# One ctest run over all build folders, so its summary counts every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/bootstrap.sh

jobs=$(nproc)
for preset in native win64 win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

# A CTest file above the three build folders runs all their tests as one suite.
printf 'subdirs("native" "win64" "win32")\n' > build/CTestTestfile.cmake
if ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
  echo "test: no usable 32-bit Wine here (this kernel runs no 32-bit programs, or wine32 is missing):" \
    "the i686 end-to-end tests will be reported as skipped"
fi
ctest --test-dir build --output-on-failure -j 2 "$@"
