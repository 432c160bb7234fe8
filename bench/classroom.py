#!/usr/bin/env python3
"""What N idle sessions of one program hold: a class logged in at once.

    classroom.py N SETTLE -- COMMAND...

Starts COMMAND N times, each on a pseudo-terminal of its own of 80 x 25
with a session of its own (as sshd starts a login's program), reads what
each draws, waits SETTLE seconds once all have drawn, and measures. Prints
one line, name=value:
  sessions   how many drew their first picture
  fall_kb    the fall in MemAvailable, a session: the mean of the fall from
             before the first start and the rise after the last end
  pss_kb     the PSS of all their processes, a session
  tables_kb  their page tables and kernel stacks, a session
  processes  processes a session
"""
import argparse
import os
import resource
import selectors
import signal
import subprocess
import sys
import time

from pty_session import session_pids, session_env, start_on_pty

ROWS, COLS = 25, 80


def mem_available_kb():
    with open("/proc/meminfo") as f:
        for line in f:
            if line.startswith("MemAvailable:"):
                return int(line.split()[1])
    return 0


def figures_of(pid):
    """PSS, and page tables plus kernel stacks, in kB."""
    pss = tables = 0
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith("Pss:"):
                    pss = int(line.split()[1])
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmPTE:"):
                    tables += int(line.split()[1])
        # One kernel stack of 16 kB a thread.
        tables += 16 * len(os.listdir(f"/proc/{pid}/task"))
    except OSError:
        pass
    return pss, tables


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("sessions", type=int)
    ap.add_argument("settle", type=float)
    ap.add_argument("command", nargs="+")
    args = ap.parse_args()

    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    want = min(hard, 2 * args.sessions + 64)
    if soft < want:
        resource.setrlimit(resource.RLIMIT_NOFILE, (want, hard))
    env = session_env()
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)

    time.sleep(0.5)
    before = mem_available_kb()
    sel = selectors.DefaultSelector()
    procs = []
    drawn = set()
    try:
        for _ in range(args.sessions):
            proc, master = start_on_pty(args.command, env, ROWS, COLS)
            procs.append((proc, master))
            sel.register(master, selectors.EVENT_READ)
        # Every session's output is read, so that none waits on a full
        # terminal, until all have drawn and then SETTLE seconds more.
        settled_at = None
        deadline = time.monotonic() + 60 + args.settle
        while time.monotonic() < deadline:
            if settled_at is None and len(drawn) == len(procs):
                settled_at = time.monotonic() + args.settle
            if settled_at is not None and time.monotonic() >= settled_at:
                break
            for key, _ in sel.select(0.05):
                try:
                    if os.read(key.fd, 65536):
                        drawn.add(key.fd)
                except OSError:
                    sel.unregister(key.fd)
        after = mem_available_kb()
        pss = tables = processes = 0
        for proc, _ in procs:
            for p in session_pids(proc.pid):
                a, b = figures_of(p)
                pss += a
                tables += b
                processes += 1
        n = max(len(procs), 1)
        stop(procs)
        time.sleep(0.5)
        gone = mem_available_kb()
        # The mean of the fall as they came and the rise as they went: a
        # steady drift of the machine's other use cancels out.
        fall = ((before - after) + (gone - after)) / 2
        print(f"sessions={len(drawn)} fall_kb={fall / n:.0f} pss_kb={pss / n:.0f} "
              f"tables_kb={tables / n:.0f} processes={processes / n:.2f}")
    finally:
        stop(procs)
    return 0


def stop(procs):
    while procs:
        proc, master = procs.pop()
        try:
            os.killpg(proc.pid, signal.SIGTERM)
        except OSError:
            pass
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
        os.close(master)


if __name__ == "__main__":
    sys.exit(main())
