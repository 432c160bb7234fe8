#!/usr/bin/env python3
"""A server that misbehaves, on a Unix socket, for the end-to-end tests of
what the session does with a sound server or compositor that never answers.

    hostile_server.py MODE SOCKET

MODE is one of
    silent   accepts every connection and never answers
    backlog  never accepts: the listening queue is full (the server fills
             it itself), so a new connection waits or is refused
    garbage  accepts, sends 64 bytes that mean nothing, closes
    close    accepts and closes at once
It writes "ready" on standard output once it listens, and runs until killed.
"""
import os
import socket
import sys
import time

mode, path = sys.argv[1], sys.argv[2]
if os.path.exists(path):
    os.unlink(path)
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(path)
server.listen(0 if mode == "backlog" else 16)
held = []
if mode == "backlog":
    # Linux queues backlog + 1 connections: fill them, never accept.
    for _ in range(4):
        c = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        c.setblocking(False)
        try:
            c.connect(path)
        except (BlockingIOError, OSError):
            c.close()
            break
        held.append(c)
print("ready", flush=True)
if mode == "backlog":
    while True:
        time.sleep(3600)
while True:
    conn, _ = server.accept()
    if mode == "silent":
        held.append(conn)
    elif mode == "garbage":
        try:
            conn.sendall(bytes(range(200, 256)) + b"\xff" * 8)
        except OSError:
            pass
        conn.close()
    else:
        conn.close()
