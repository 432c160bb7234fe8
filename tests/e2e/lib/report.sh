# Failures and waiting for the screen. The script defines screen() (the
# picture as text) and may define screen_gone() (true once nothing more can
# come on the screen); the programs' standard error, where the script keeps
# it, is $work/err.txt.

failures=0
# After this many failures the script stops: what follows a broken step
# mostly fails by waiting, and the first failures are the ones to read.
max_failures=5
# Counts a failure and shows what was on the screen and on standard error;
# at the first, runs the script's on_first_failure where it defines one.
fail() {
  echo "FAIL: $*"
  if [ "$failures" -eq 0 ] && declare -F on_first_failure >/dev/null; then on_first_failure; fi
  echo "---- screen ----"
  screen 2>/dev/null | sed -e '/^ *$/d' || true
  echo "---- standard error ----"
  cat "$work/err.txt" 2>/dev/null || true
  echo "----------------"
  failures=$((failures + 1))
  if [ "$failures" -ge "$max_failures" ]; then
    echo "$failures failures: stopped there"
    exit 1
  fi
}

# Waits until the screen shows the pattern (grep -E; after -F a plain
# text), at most 15 s: longer than any step takes on a machine busy with
# other builds.
wait_for() {
  local how=-E
  if [ "$1" = -F ]; then
    how=-F
    shift
  fi
  local pattern=$1 what=${2:-$1} i
  for ((i = 0; i < 300; i++)); do
    screen | grep -q "$how" -- "$pattern" && return 0
    # A terminal that has gone shows nothing more: no use waiting on.
    if ((i % 20 == 19)) && declare -F screen_gone >/dev/null && screen_gone; then
      fail "waited for: $what (the terminal has gone)"
      return 1
    fi
    sleep 0.05
  done
  fail "waited for: $what"
  return 1
}

# The end: status 1 after any failure, with their number.
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
  fi
  echo "${1:-all passed}"
}
