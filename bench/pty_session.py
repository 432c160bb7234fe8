#!/usr/bin/env python3
"""Runs one program on a fresh pseudo-terminal of 80 x 25 and measures it.

    pty_session.py [--settle SECONDS] [--idle SECONDS] [--key KEYS] [--switch KEYS] -- COMMAND...

Prints one line of figures, name=value, times in milliseconds:
  first    spawn to the last byte of the first picture (the output before
           the terminal falls quiet)
  rss pss  kB, of the process started and its children, SETTLE seconds later
  cpu      % of one core over the IDLE seconds that follow, all their threads
  wakes    context switches a second over the idle seconds, all threads
  key      the KEYS typed to the last byte of the answer on the screen
  switch   the KEYS typed to the last byte of the next program's picture
"""
import argparse
import fcntl
import os
import select
import signal
import struct
import subprocess
import sys
import termios
import time

QUIET = 0.08  # the picture is complete when nothing comes for this long


def now_ms():
    return time.monotonic_ns() / 1e6


def read_until_quiet(fd, quiet, limit=5.0):
    """Time of the last byte before `quiet` seconds without output."""
    last = None
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], quiet)
        if not ready:
            if last is not None:
                return last
            continue
        try:
            data = os.read(fd, 65536)
        except OSError:
            return last
        if not data:
            return last
        last = now_ms()
    return last


def session_env(**extra):
    """The environment of a login on an xterm: TERM, a UTF-8 locale."""
    return dict(os.environ, TERM="xterm-256color", LANG=os.environ.get("LANG", "C.UTF-8"), **extra)


def start_on_pty(command, env, rows=25, cols=80):
    """COMMAND in a session of its own on a new pseudo-terminal of ROWS x
    COLS, which is its controlling terminal, as sshd starts a login.
    Returns the process and the terminal's master side."""
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))

    def controlling():
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    proc = subprocess.Popen(command, stdin=slave, stdout=slave, stderr=subprocess.DEVNULL,
                            env=env, preexec_fn=controlling, close_fds=True)
    os.close(slave)
    return proc, master


def end_session(proc, master):
    """Ends the session started by start_on_pty and closes its terminal."""
    try:
        os.killpg(proc.pid, signal.SIGTERM)
    except OSError:
        pass
    proc.wait()
    os.close(master)


def session_pids(pid):
    pids = [pid]
    for p in pids:
        try:
            for task in os.listdir(f"/proc/{p}/task"):
                with open(f"/proc/{p}/task/{task}/children") as f:
                    pids += [int(c) for c in f.read().split()]
        except OSError:
            pass
    return pids


def memory_kb(pids):
    rss = pss = 0
    for p in pids:
        try:
            with open(f"/proc/{p}/smaps_rollup") as f:
                for line in f:
                    if line.startswith("Rss:"):
                        rss += int(line.split()[1])
                    elif line.startswith("Pss:"):
                        pss += int(line.split()[1])
        except OSError:
            pass
    return rss, pss


def cpu_and_switches(pids):
    cpu_ns = switches = 0
    for p in pids:
        try:
            for task in os.listdir(f"/proc/{p}/task"):
                with open(f"/proc/{p}/task/{task}/schedstat") as f:
                    cpu_ns += int(f.read().split()[0])
                with open(f"/proc/{p}/task/{task}/status") as f:
                    for line in f:
                        if "ctxt_switches" in line:
                            switches += int(line.split()[1])
        except OSError:
            pass
    return cpu_ns, switches


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--key")
    ap.add_argument("--switch")
    ap.add_argument("--idle", type=float, default=0)
    ap.add_argument("--settle", type=float, default=1)
    ap.add_argument("command", nargs="+")
    args = ap.parse_args()

    start = now_ms()
    proc, master = start_on_pty(args.command, session_env())
    figures = {}
    try:
        shown = read_until_quiet(master, QUIET)
        if shown is None:
            print("no picture", file=sys.stderr)
            return 1
        figures["first"] = shown - start
        # The start-up (a title's wait, the audio device's search) ends.
        time.sleep(args.settle)
        read_until_quiet(master, 0.01, limit=0.05)
        pids = session_pids(proc.pid)
        figures["rss"], figures["pss"] = memory_kb(pids)
        if args.idle > 0:
            c0, s0 = cpu_and_switches(pids)
            time.sleep(args.idle)
            c1, s1 = cpu_and_switches(pids)
            figures["cpu"] = (c1 - c0) / (args.idle * 1e7)
            figures["wakes"] = (s1 - s0) / args.idle
        for name, keys in (("key", args.key), ("switch", args.switch)):
            if not keys:
                continue
            sent = now_ms()
            os.write(master, keys.encode().decode("unicode_escape").encode("latin-1"))
            shown = read_until_quiet(master, QUIET if name == "key" else 0.3)
            if shown is not None:
                figures[name] = shown - sent
    finally:
        end_session(proc, master)
    print(" ".join(f"{k}={v:.3f}" if isinstance(v, float) else f"{k}={v}" for k, v in figures.items()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
