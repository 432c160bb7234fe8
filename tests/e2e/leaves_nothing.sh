#!/usr/bin/env bash
# Runs one end-to-end test and fails it when it leaves a process running.
# The test runs in a session of its own, and every process it starts
# carries the test's own mark in its environment (ZEL_E2E_MARK); once the
# test has ended, whatever is still in that session or carries the mark
# (a server that made a session of its own, a process whose session ended
# under it) is listed, ended, and the test fails. At the time limit, a
# little before CTest's own, the test is ended (SIGTERM, which runs its
# clean-up, then SIGKILL), so that what it left is still found.
#   leaves_nothing.sh LIMIT_SECONDS COMMAND [ARGUMENTS...]
# The test's own status otherwise, 77 (skipped) too.
set -u
limit=${1:?usage: leaves_nothing.sh LIMIT_SECONDS COMMAND [ARGUMENTS...]}
shift
# The mark is in the test's environment alone, not in this script's (nor
# in the tools that look for it).
mark=$$-$(date +%s%N)
session_file=$(mktemp)
trap 'rm -f "$session_file"' EXIT

# timeout gives the test its own process group; setsid, in the test's own
# process, makes it a session whose number is that process's.
ZEL_E2E_MARK=$mark timeout --kill-after=10 "$limit" setsid bash -c 'echo $$ >"$0"; exec "$@"' "$session_file" "$@"
status=$?
[ "$status" -ne 124 ] || echo "the test ran past its time limit of $limit s: ended"
session=$(cat "$session_file")

# Still in the test's session, or carrying its mark; a zombie is gone
# already (its parent has not yet looked).
left_running() {
  {
    ps -e -o pid=,sid=,stat= | awk -v s="$session" 's != "" && $2 == s && $3 !~ /^Z/ { print $1 }'
    grep -lzxF "ZEL_E2E_MARK=$mark" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3
  } | sort -un
}

# What a test ends goes within a moment (a terminal's panes after its
# server): up to 5 s.
for ((i = 0; i < 50; i++)); do
  left=$(left_running)
  [ -n "$left" ] || exit "$status"
  sleep 0.1
done
echo "FAIL: the test left these running:"
# shellcheck disable=SC2086
ps -o pid,ppid,sid,args -p "$(echo $left | tr ' ' ,)"
# shellcheck disable=SC2086
kill $left 2>/dev/null
sleep 1
left=$(left_running)
# shellcheck disable=SC2086
[ -z "$left" ] || kill -KILL $left 2>/dev/null
exit 1
