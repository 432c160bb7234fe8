#!/usr/bin/env python3
"""What N idle sessions of one program hold: a class logged in at once.

    classroom.py N SETTLE [-- COMMAND...]

Starts COMMAND N times, each on a pseudo-terminal of its own of 80 x 25
with a session of its own (as sshd starts a login's program), reads what
each draws, waits SETTLE seconds once all have drawn, and measures.
Without a command it opens N bare pseudo-terminals and holds them as
long: what the terminals alone take, the baseline. Prints one line,
name=value:
  sessions   how many drew their first picture (all, for bare terminals)
  fall_kb    the fall in MemAvailable, a session: the mean of the fall from
             before the first start and the rise after the last end, each
             read once the figure has settled (settled_mem_available)
  tries      how many times it was measured: the machine's other use moves
             MemAvailable too, so a measure whose fall and rise differ by
             more than AGREE (a part of them) or AGREE_KB is taken again,
             up to TRIES times
  agreed     1 when the last measure's fall and rise agreed, else 0
  pss_kb     the PSS of all their processes, a session
  anon_kb    their anonymous pages (what no other process maps), a session
  tables_kb  their page tables and kernel stacks, a session
  processes  processes a session
"""
import argparse
import os
import resource
import selectors
import signal
import statistics
import subprocess
import sys
import time

from pty_session import session_pids, session_env, start_on_pty

ROWS, COLS = 25, 80
# MemAvailable has settled when this many readings a tenth of a second
# apart lie within STEADY_KB of each other; it is read for MAX_SETTLE
# seconds at most.
STEADY_READINGS = 10
STEADY_KB = 1024
MAX_SETTLE = 10.0
AGREE = 0.05
AGREE_KB = 4096
TRIES = 4


def mem_available_kb():
    with open("/proc/meminfo") as f:
        for line in f:
            if line.startswith("MemAvailable:"):
                return int(line.split()[1])
    return 0


def fold_counters():
    """The kernel keeps its page counts per processor and folds them into
    the totals that /proc/meminfo reads about once a second, so that a
    reading can be off by some megabytes; where this process may, it has
    them folded now (a write to vm.stat_refresh, root only)."""
    try:
        with open("/proc/sys/vm/stat_refresh", "w") as f:
            f.write("1")
    except OSError:
        pass


def settled_mem_available():
    """MemAvailable once it stays put: the median of the last readings,
    when they lie within STEADY_KB, or after MAX_SETTLE seconds."""
    readings = []
    deadline = time.monotonic() + MAX_SETTLE
    while True:
        fold_counters()
        readings.append(mem_available_kb())
        last = readings[-STEADY_READINGS:]
        if len(last) == STEADY_READINGS and (max(last) - min(last) <= STEADY_KB or time.monotonic() > deadline):
            return statistics.median(last)
        time.sleep(0.1)


def figures_of(pid):
    """PSS, anonymous pages, and page tables plus kernel stacks, in kB."""
    pss = anon = tables = 0
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith("Pss:"):
                    pss = int(line.split()[1])
                elif line.startswith("Anonymous:"):
                    anon = int(line.split()[1])
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmPTE:"):
                    tables += int(line.split()[1])
        # One kernel stack of 16 kB a thread.
        tables += 16 * len(os.listdir(f"/proc/{pid}/task"))
    except OSError:
        pass
    return pss, anon, tables


def open_bare(count):
    """COUNT bare pseudo-terminals of 80 x 25, both sides held open."""
    ends = []
    for _ in range(count):
        master, slave = os.openpty()
        ends.append((master, slave))
    return ends


def hold_sessions(procs, settle):
    """Reads every session's output, so that none waits on a full
    terminal, until all have drawn and then SETTLE seconds more. Returns
    how many drew."""
    sel = selectors.DefaultSelector()
    for _, master in procs:
        sel.register(master, selectors.EVENT_READ)
    drawn = set()
    settled_at = None
    deadline = time.monotonic() + 60 + settle
    while time.monotonic() < deadline:
        if settled_at is None and len(drawn) == len(procs):
            settled_at = time.monotonic() + settle
        if settled_at is not None and time.monotonic() >= settled_at:
            break
        for key, _ in sel.select(0.05):
            try:
                if os.read(key.fd, 65536):
                    drawn.add(key.fd)
            except OSError:
                sel.unregister(key.fd)
    sel.close()
    return len(drawn)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("sessions", type=int)
    ap.add_argument("settle", type=float)
    ap.add_argument("command", nargs="*")
    args = ap.parse_args()
    n = max(args.sessions, 1)

    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    want = min(hard, 2 * args.sessions + 64)
    if soft < want:
        resource.setrlimit(resource.RLIMIT_NOFILE, (want, hard))
    env = session_env()
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)

    for tries in range(1, TRIES + 1):
        figures = measure(args, env)
        fall, rise = figures.pop("fall"), figures.pop("rise")
        agreed = abs(fall - rise) <= max(AGREE * (abs(fall) + abs(rise)) / 2, AGREE_KB)
        if agreed:
            break
    # The mean of the fall as they came and the rise as they went: a
    # steady drift of the machine's other use cancels out.
    print(f"sessions={figures['sessions']} fall_kb={(fall + rise) / 2 / n:.1f} "
          f"pss_kb={figures['pss_kb'] / n:.1f} anon_kb={figures['anon_kb'] / n:.1f} tables_kb={figures['tables_kb'] / n:.1f} "
          f"processes={figures['processes'] / n:.2f} tries={tries} agreed={int(agreed)}")
    return 0


def measure(args, env):
    """One measure of the sessions (or bare terminals): the totals, with
    the fall in MemAvailable as they came and its rise as they went."""
    before = settled_mem_available()
    if not args.command:
        ends = open_bare(args.sessions)
        time.sleep(args.settle)
        after = settled_mem_available()
        for master, slave in ends:
            os.close(master)
            os.close(slave)
        gone = settled_mem_available()
        figures = {"sessions": len(ends), "pss_kb": 0, "anon_kb": 0, "tables_kb": 0, "processes": 0}
    else:
        procs = []
        try:
            for _ in range(args.sessions):
                procs.append(start_on_pty(args.command, env, ROWS, COLS))
            drawn = hold_sessions(procs, args.settle)
            after = settled_mem_available()
            pss = anon = tables = processes = 0
            for proc, _ in procs:
                for p in session_pids(proc.pid):
                    a, b, c = figures_of(p)
                    pss += a
                    anon += b
                    tables += c
                    processes += 1
            stop(procs)
            gone = settled_mem_available()
        finally:
            stop(procs)
        figures = {"sessions": drawn, "pss_kb": pss, "anon_kb": anon, "tables_kb": tables, "processes": processes}
    figures["fall"] = before - after
    figures["rise"] = gone - after
    return figures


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
