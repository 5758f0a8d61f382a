# Sourced by run_program.sh. setup_step NAME COMMAND...: runs one step of
# making a Wine prefix, its output kept in $state/setup-NAME.log. A step that
# fails (wineboot or the wineserver now and then does, once, with nothing in
# its log) is tried once more after the prefix's wineserver ($WS) has been
# stopped; a failure that remains names the step and shows its output.
setup_step() {
  local name=$1 try status
  shift
  for try in 1 2; do
    "$@" >"$state/setup-$name.log" 2>&1 && return 0
    status=$?
    echo "wine prefix setup: step '$name' failed (try $try, exit status $status)" >&2
    "$WS" -k 2>/dev/null
    "$WS" -w 2>/dev/null
  done
  echo "wine prefix setup: step '$name' failed twice; its output:" >&2
  sed 's/^/  /' "$state/setup-$name.log" >&2
  return 1
}
