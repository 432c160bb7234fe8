# What the end-to-end scripts share. The script defines screen() (the
# picture as text) and $work (holding err.txt, the programs' standard
# error) before it sources this file.

failures=0
# Counts a failure and shows what was on the screen and on standard error.
fail() {
  echo "FAIL: $*"
  echo "---- screen ----"
  screen 2>/dev/null | sed -e '/^ *$/d'
  echo "---- standard error ----"
  cat "$work/err.txt" 2>/dev/null
  echo "----------------"
  failures=$((failures + 1))
}

# Waits until the screen shows the pattern (grep -E), at most 10 s.
wait_for() {
  local pattern=$1 what=${2:-$1} i
  for ((i = 0; i < 200; i++)); do
    screen | grep -qE -- "$pattern" && return 0
    sleep 0.05
  done
  fail "waited for: $what"
  return 1
}
