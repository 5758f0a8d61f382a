#!/usr/bin/env bash
# Builds everything and runs every test: the native unit tests, tool and
# reference checks, the fuzzers' smoke replays, the Windows end-to-end tests
# under Wine (x86_64) and the static checks of the shipped i686 build. One ctest
# run over all build folders, so its summary counts every test. Then the
# download for Windows users is built twice and must come out the same bytes.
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
status=0
ctest --test-dir build --output-on-failure -j 2 "$@" || status=$?

# The download for Windows users, built twice and compared (a few minutes); not
# when ctest was asked for a selection of tests.
if [ $# -eq 0 ]; then
  bash tools/package/check_reproducible.sh || status=1
else
  echo "package: check skipped (ctest arguments given)"
fi
exit $status
