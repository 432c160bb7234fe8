#!/usr/bin/env bash
# tests/e2e/leaves_nothing.sh, the runner of the end-to-end tests, on small
# tests of its own: one that leaves a process running, in its session or
# in a session of the process's own, fails and the process is ended; one
# that leaves nothing passes, one that skips still skips, one past its time
# is ended and fails (124, as timeout says).
set -uo pipefail
runner=$(cd "$(dirname "$0")/e2e" && pwd)/leaves_nothing.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# name, the test's command line, the status the runner must give
check() {
  local name=$1 want=$2
  shift 2
  "$runner" "$@" >"$work/out" 2>&1
  local got=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL: $name: status $got, not $want"
    cat "$work/out"
    status=1
  fi
}
# The process a test left, by the marker it carries (this run's own: other
# builds run this check at the same time): none may be left.
mark=leaves-nothing-check-$$
still_there() { pgrep -f "$mark-$1" >/dev/null; }

check "left in its session" 1 30 bash -c "exec -a $mark-a sleep 300 & exit 0"
still_there a && { echo "FAIL: the process left in the test's session is still running"; status=1; }
check "left in a session of its own" 1 30 bash -c "setsid bash -c 'exec -a $mark-b sleep 300' & exit 0"
still_there b && { echo "FAIL: the process left in a session of its own is still running"; status=1; }
check "nothing left" 0 30 bash -c 'sleep 0.1 & wait'
check "skipped" 77 30 bash -c 'exit 77'
check "past its time" 124 1 bash -c "exec -a $mark-c sleep 300"
still_there c && { echo "FAIL: the test past its time is still running"; status=1; }
[ "$status" = 0 ] && echo "the runner fails what leaves a process running, and ends it"
exit "$status"
