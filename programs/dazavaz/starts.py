#!/usr/bin/python3
"""The program starts and ends: "/CONFIG" opens the configuration window, "E&xit" (Alt+X) closes it
and the program ends; "/REGWINGRAPHVIZ" reports the check of the Graphviz library in a message box,
OK (Enter) closes it and the program ends. Both exit with 0.

usage: starts.py DAZAVAZ SUPPRESSIONS

The program runs on Qt's VNC platform, a screen without a window system that a client can type on:
the script connects as a VNC client and presses the keys until the program ends. Nothing here
measures time; the long wait only keeps a hanging program from holding the test run forever. The
leak checker gets the Graphviz suppressions (SUPPRESSIONS) and those of Qt's VNC platform, which
keeps its screen buffers until the process ends.
"""
import os
import socket
import struct
import subprocess
import sys
import tempfile
import time

HANG_GUARD_SECONDS = 300
ALT, RETURN = 0xFFE9, 0xFF0D

program, suppressions = sys.argv[1], sys.argv[2]
failures = []


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def receive(sock, count):
    data = b""
    while len(data) < count:
        chunk = sock.recv(count - len(data))
        if not chunk:
            raise EOFError("the VNC server closed the connection")
        data += chunk
    return data


def key(sock, keysym, down):
    sock.sendall(struct.pack(">BBxxI", 4, 1 if down else 0, keysym))


def run(switch, keys, folder):
    port = free_port()
    env = dict(os.environ, QT_QPA_PLATFORM=f"vnc:port={port}:size=800x600")
    with open(suppressions) as f:
        ours = f.read()
    combined = os.path.join(folder, "suppressions.txt")
    with open(combined, "w") as f:
        f.write(ours + "\n# Qt's VNC platform keeps its screen buffers until the process ends.\nleak:libqvnc.so\n")
    env["LSAN_OPTIONS"] = f"suppressions='{combined}':print_suppressions=0"
    started = subprocess.Popen([program, switch], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    deadline = time.monotonic() + HANG_GUARD_SECONDS
    sock = None
    try:
        while sock is None and started.poll() is None and time.monotonic() < deadline:
            try:
                sock = socket.create_connection(("127.0.0.1", port))
            except OSError:
                time.sleep(0.2)
        if sock is None:
            failures.append(f"{switch}: no VNC screen (exit {started.poll()})")
            return
        receive(sock, 12)
        sock.sendall(b"RFB 003.003\n")
        receive(sock, 4)
        sock.sendall(b"\x01")  # shared
        receive(sock, 20)
        receive(sock, struct.unpack(">I", receive(sock, 4))[0])
        # Keys pressed before the window shows are lost: press them until the program ends.
        while started.poll() is None and time.monotonic() < deadline:
            for k in keys:
                key(sock, k, True)
            for k in reversed(keys):
                key(sock, k, False)
            time.sleep(0.5)
    except OSError:
        pass  # the program ended while the script typed
    finally:
        if sock is not None:
            sock.close()
    try:
        code = started.wait(timeout=max(1, deadline - time.monotonic()))
    except subprocess.TimeoutExpired:
        started.kill()
        started.wait()
        failures.append(f"{switch}: the program did not end")
        return
    output = started.stdout.read().decode(errors="replace")
    if code != 0:
        failures.append(f"{switch}: exit {code}: {output[-2000:]}")


with tempfile.TemporaryDirectory() as folder:
    run("/CONFIG", [ALT, ord("x")], folder)
    run("/REGWINGRAPHVIZ", [RETURN], folder)
for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
