#!/usr/bin/env bash
# Builds the download for Windows users from a clean build folder:
# dist/moxilo-<version>-win32.zip with the i686 moxilo.exe, README.txt,
# LICENSES.txt and SHA256SUMS. The same commit gives the same zip, byte for byte,
# in any folder at any time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/bootstrap.sh

# The shipped build's settings (the win32 preset) in a folder of its own.
build=build/package
rm -rf "$build"
cmake --preset win32 -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target moxilo_zip

zips=("$build"/dist/moxilo-*-win32.zip)
[ ${#zips[@]} -eq 1 ] && [ -f "${zips[0]}" ] || { echo "package: want one zip in $build/dist" >&2; exit 1; }
mkdir -p dist
cp "${zips[0]}" dist/
zip=dist/$(basename "${zips[0]}")
echo "package: $zip"
sha256sum "$zip"
