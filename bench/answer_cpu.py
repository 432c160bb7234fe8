#!/usr/bin/python3
"""Processor time per answered problem: zelplay in a pseudo-terminal of 80 x 25.

    answer_cpu.py PROBLEMS -- COMMAND...

Starts the game (addition, from the hand-off file in the current folder),
reads the screen as a terminal shows it (python3-pyte), and answers
PROBLEMS problems: each correctly, but for the top rung's, which is answered
wrongly twice, so that the ladder starts again without the siren's 15 s.
Prints one line, name=value: problems, the processor time of the host and of
the program over the answering (all threads, ms), their sum per problem
(ms), the host's per problem, its user and system time (ms, to a clock
tick), and the bytes the terminal was sent per problem.
"""
import argparse
import os
import select
import sys
import time

import pyte

from pty_session import end_session, session_env, start_on_pty

ROWS, COLS = 25, 80
TOP_RUNG, BOTTOM_RUNG = 3, 21


def cpu_ns(pid):
    total = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
    except OSError:
        pass
    return total


def user_sys_ms(pid):
    """User and system time of a process (all threads), in ms, to a clock tick."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return 0.0, 0.0
    tick = os.sysconf("SC_CLK_TCK")
    return int(fields[11]) * 1000 / tick, int(fields[12]) * 1000 / tick


def children(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            return [int(c) for c in f.read().split()]
    except OSError:
        return []


class FullerScreen(pyte.Screen):
    """pyte's screen with what the terminal library also sends to an xterm
    and pyte lacks: the repeat of the last character (CSI n b) and the
    scrolling of the scroll region (CSI n S, CSI n T)."""

    last = ""

    def draw(self, data):
        super().draw(data)
        if data:
            self.last = data[-1]

    def repeat_last(self, count=1, *args, **kwargs):
        if self.last:
            super().draw(self.last * max(count, 1))

    def _at_region_top(self, shift, count):
        x, y = self.cursor.x, self.cursor.y
        self.cursor.y = self.margins.top if self.margins else 0
        shift(max(count, 1))
        self.cursor.x, self.cursor.y = x, y

    def scroll_up(self, count=1, *args, **kwargs):
        self._at_region_top(self.delete_lines, count)

    def scroll_down(self, count=1, *args, **kwargs):
        self._at_region_top(self.insert_lines, count)


class FullerStream(pyte.ByteStream):
    csi = dict(pyte.ByteStream.csi, b="repeat_last", S="scroll_up", T="scroll_down")


class Terminal:
    def __init__(self, fd):
        self.fd = fd
        self.screen = FullerScreen(COLS, ROWS)
        self.stream = FullerStream(self.screen)
        self.bytes = 0
        self.bells = 0

    def pump(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return False
        data = os.read(self.fd, 65536)
        if not data:
            raise EOFError
        self.bytes += len(data)
        self.bells += data.count(b"\x07")
        self.stream.feed(data)
        return True

    def cell(self, row, col):
        """The character of console cell (row, col), both from 1: two columns a cell."""
        return self.screen.buffer[row - 1][(col - 1) * 2].data

    def cursor_at(self):
        c = self.screen.cursor
        return None if c.hidden else (c.y + 1, c.x // 2 + 1)

    def wait_for(self, test, limit=10.0):
        """Until the screen shows what test looks for and has stayed so for
        20 ms: a picture drawn while the program was still writing can show
        the cursor before the cells around it."""
        deadline = time.monotonic() + limit
        while not (test() and not self.pump(0.02) and test()):
            if time.monotonic() > deadline:
                shown = "\n".join(self.screen.display)
                raise TimeoutError(f"the screen did not show what was expected; cursor {self.cursor_at()}:\n{shown}")
            self.pump(0.05)

    def type(self, keys):
        os.write(self.fd, keys.encode("latin-1"))


def problem_on(term, rung):
    text = "".join(term.cell(rung, c) for c in range(14, 21))
    top, sign, bottom = text[0:2], text[3], text[5:7]
    if not (top.isdigit() and bottom.isdigit() and sign in "+-"):
        return None
    return int(top) + int(bottom) if sign == "+" else int(top) - int(bottom)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("problems", type=int)
    ap.add_argument("command", nargs="+")
    args = ap.parse_args()

    proc, master = start_on_pty(args.command, session_env(), ROWS, COLS)
    term = Terminal(master)
    try:
        rung = BOTTOM_RUNG
        # The title, then the first problem with the cursor in its box.
        term.wait_for(lambda: term.cursor_at() == (rung, 24) and problem_on(term, rung) is not None)
        kids = children(proc.pid)
        if len(kids) != 1:
            print("the session has no one program", file=sys.stderr)
            return 1
        host0, prog0, bytes0 = cpu_ns(proc.pid), cpu_ns(kids[0]), term.bytes
        user0, sys0 = user_sys_ms(proc.pid)
        for _ in range(args.problems):
            answer = problem_on(term, rung)
            if rung == TOP_RUNG:
                # Two wrong answers: the second's wait ends at once on the
                # Backspace already waiting, which the next problem refuses
                # with the terminal's bell (there is no sound device).
                wrong = (answer + 1) % 1000
                term.type(f"{wrong}\r")
                term.wait_for(lambda: term.cursor_at() == (rung, 24) and term.cell(rung, 26) != " ")
                bells = term.bells
                term.type(f"{wrong}\r\x08")
                rung = BOTTOM_RUNG
                term.wait_for(lambda: term.cursor_at() == (rung, 24) and term.bells > bells)
                # The bell lasts 100 ms; keys typed before it ends are
                # thrown away with the refused one.
                time.sleep(0.25)
            else:
                term.type(f"{answer}\r")
                rung -= 2
            term.wait_for(lambda: term.cursor_at() == (rung, 24) and problem_on(term, rung) is not None)
        # The last drawing is done once the terminal falls quiet.
        while term.pump(0.05):
            pass
        host_ms = (cpu_ns(proc.pid) - host0) / 1e6
        user1, sys1 = user_sys_ms(proc.pid)
        prog_ms = (cpu_ns(kids[0]) - prog0) / 1e6
        n = args.problems
        print(f"problems={n} host={host_ms:.1f} program={prog_ms:.1f} per_problem={(host_ms + prog_ms) / n:.3f} "
              f"host_per_problem={host_ms / n:.3f} host_user={user1 - user0:.0f} host_sys={sys1 - sys0:.0f} "
              f"bytes_per_problem={(term.bytes - bytes0) / n:.0f}")
    finally:
        end_session(proc, master)
    return 0


if __name__ == "__main__":
    sys.exit(main())
