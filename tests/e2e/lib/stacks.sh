# Where processes stand, for a failure that may be a stand-still: each
# thread's state and the kernel call it waits in, and gdb's backtraces of
# all threads where gdb is installed and may attach. Sourced by bash
# scripts.
#
#   show_stacks PID...

show_stacks() {
  local pid task
  for pid in "$@"; do
    [ -d "/proc/$pid" ] || continue
    echo "---- process $pid: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
    for task in "/proc/$pid"/task/*; do
      echo "thread ${task##*/} $(cat "$task/comm" 2>/dev/null):" \
        "$(sed -n 's/^State:[[:space:]]*//p' "$task/status" 2>/dev/null), in $(cat "$task/wchan" 2>/dev/null)"
    done
    if command -v gdb >/dev/null 2>&1; then
      timeout 30 gdb -p "$pid" -batch -nx -ex 'set pagination off' -ex 'thread apply all bt' 2>/dev/null \
        | grep -E '^(Thread|#)'
    fi
  done
}
