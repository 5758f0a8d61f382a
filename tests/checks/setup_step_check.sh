#!/usr/bin/env bash
# The Wine prefix's set-up steps: one that fails once is tried again and
# passes; one that keeps failing names itself and shows its output.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
WS=true
. "$here/../../tools/wine/setup_step.sh"

fails=0
flaky() { [ -f "$state/tried" ] && return 0; touch "$state/tried"; echo "first try lost"; return 3; }
if ! setup_step flaky flaky 2>"$state/err"; then
  echo "a step that fails once failed the set-up:"; cat "$state/err"; fails=1
fi
grep -q "step 'flaky' failed (try 1, exit status 3)" "$state/err" || { echo "the first failure was not named"; fails=1; }

broken() { echo "registry locked"; return 1; }
if setup_step broken broken 2>"$state/err"; then
  echo "a step that always fails passed"; fails=1
fi
grep -q "step 'broken' failed twice" "$state/err" && grep -q "  registry locked" "$state/err" ||
  { echo "a lasting failure did not say which step and what it printed:"; cat "$state/err"; fails=1; }
[ $fails -eq 0 ] && echo "setup steps: retried once, lasting failures named"
exit $fails
