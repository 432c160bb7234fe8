#!/usr/bin/env python3
"""The processor time of a start, everything it spawns included.

    start_cpu.py [--runs N] [--keys KEYS] -- COMMAND...

Runs COMMAND on a fresh pseudo-terminal of 80 x 25 N times (default 7):
lets it draw for 2 s, types KEYS (default Esc; "^D" for end of input) and
waits for it to end. Prints the median user + system time in milliseconds
(min-max) of the process and of every process it waited for (the console
host waits for the program and for its look for an audio device).
"""
import argparse
import fcntl
import os
import pty
import select
import signal
import statistics
import struct
import termios
import time


def drain(fd, seconds, pid=None):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        ready, _, _ = select.select([fd], [], [], 0.05)
        if ready:
            try:
                os.read(fd, 65536)
            except OSError:
                pass
        if pid is not None:
            done, _, usage = os.wait4(pid, os.WNOHANG)
            if done == pid:
                return usage
    return None


def one(command, keys):
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp(command[0], command)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    drain(fd, 2.0)
    os.write(fd, keys)
    usage = drain(fd, 5.0, pid)
    if usage is None:
        os.kill(pid, signal.SIGKILL)
        _, _, usage = os.wait4(pid, 0)
    os.close(fd)
    return (usage.ru_utime + usage.ru_stime) * 1000


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--keys", default="\x1b")
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()
    keys = b"\x04" if args.keys == "^D" else args.keys.encode()
    times = sorted(one(args.command, keys) for _ in range(args.runs))
    print(f"cpu_ms={statistics.median(times):.1f} ({times[0]:.1f}-{times[-1]:.1f}) runs={args.runs}")


main()
