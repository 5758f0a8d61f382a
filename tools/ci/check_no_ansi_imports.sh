#!/usr/bin/env bash
# Moxilo hands every text and path to Windows in UTF-16, through the W calls,
# so that it reads the same on every system language. Lists the ANSI ("A")
# imports of each PE file and fails on any that is not allowed below.
#   tools/ci/check_no_ansi_imports.sh OBJDUMP FILE...
set -euo pipefail
objdump=$1; shift

# Allowed, each for its reason: none of them carries a text of Moxilo's.
declare -A allowed=(
  [GetStartupInfoA]="the C runtime's start-up reads the window-show flags; no text is used"
  [CreateEventA]="the threads runtime (winpthreads) makes events without a name"
  [CreateSemaphoreA]="the threads runtime (winpthreads) makes semaphores without a name"
  [FormatMessageA]="the C++ runtime's text of a system error code (std::system_category), never shown"
  [OutputDebugStringA]="the runtimes' debugger output, never shown"
)
# Only in i686 files: their runtime start-up (crtbegin) looks for the shared
# libgcc by its ASCII name, to register the unwind tables.
declare -A allowed_i686=(
  [GetModuleHandleA]="the i686 runtime's start-up (crtbegin) looks for the shared libgcc by its ASCII name"
  [LoadLibraryA]="the i686 runtime's start-up (crtbegin) looks for the shared libgcc by its ASCII name"
)

status=0
for file in "$@"; do
  i686=0
  "$objdump" -f "$file" | grep -q 'file format pei-i386' && i686=1
  # Import rows of "objdump -p": address, hint, name.
  while read -r dll name; do
    [[ $name == *A ]] || continue
    if [ -n "${allowed[$name]+set}" ]; then
      echo "$(basename "$file"): $dll $name allowed: ${allowed[$name]}"
    elif [ $i686 = 1 ] && [ -n "${allowed_i686[$name]+set}" ]; then
      echo "$(basename "$file"): $dll $name allowed: ${allowed_i686[$name]}"
    else
      echo "$(basename "$file") imports $dll $name, an ANSI call; use its W form" >&2
      status=1
    fi
  done < <("$objdump" -p "$file" | awk '/DLL Name:/ { dll = $3; next }
    dll != "" && NF == 3 && $1 ~ /^[0-9a-fA-F]+$/ && $2 ~ /^[0-9]+$/ { print dll, $3 }')
done
exit $status
