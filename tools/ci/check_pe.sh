#!/usr/bin/env bash
# Static checks of the built program file: its PE format and machine, that it
# imports nothing but system DLLs (the C and C++ runtimes are linked in), that
# the i386 build is large address aware, and its application manifest
# (tools/ci/check_pe_manifest.py).
#   tools/ci/check_pe.sh FILE i386|x86-64
set -euo pipefail
file=$1 machine=$2
here=$(cd "$(dirname "$0")" && pwd)
case $machine in
  i386) want_format=pei-i386 ;;
  x86-64) want_format=pei-x86-64 ;;
  *) echo "unknown machine $machine" >&2; exit 2 ;;
esac
format=$(objdump -f "$file" | sed -n 's/.*file format //p')
[ "$format" = "$want_format" ] || { echo "$file: format $format, want $want_format" >&2; exit 1; }

system='^(kernel32|user32|gdi32|comdlg32|ole32|oleaut32|advapi32|shell32|comctl32|msvcrt|msimg32|uxtheme|gdiplus|psapi|version|api-ms-win-.*)\.dll$'
status=0
while read -r dll; do
  if ! echo "$dll" | tr 'A-Z' 'a-z' | grep -Eq "$system"; then
    echo "$file imports $dll, which is not a system DLL" >&2
    status=1
  fi
done < <(objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')

# IMAGE_FILE_LARGE_ADDRESS_AWARE (0x0020) in the file header's characteristics:
# 4 GB of address space for the 32-bit program under 64-bit Windows.
if [ "$machine" = i386 ]; then
  characteristics=$(objdump -p "$file" | sed -n 's/^Characteristics\s\+0x\([0-9a-fA-F]\+\)$/\1/p' | head -n 1)
  if [ -z "$characteristics" ] || (( (16#$characteristics & 0x20) == 0 )); then
    echo "$file is not large address aware (characteristics 0x${characteristics:-?})" >&2
    status=1
  fi
fi

python3 "$here/check_pe_manifest.py" "$file" || status=1
[ $status -eq 0 ] && echo "$file: $format, system imports only"
exit $status
