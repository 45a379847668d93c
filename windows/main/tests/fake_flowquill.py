#!/usr/bin/python3
"""A stand-in flowchart program for the hand-off tests: serves "Flowquill|MainWindow" on the
user's link folder, appends each command it gets (one JSON string a line) to the record file,
accepts it, and ends after ten quiet seconds. Usage: fake_flowquill.py RECORD [/DDE]."""
import json
import os
import socket
import struct
import sys

record = sys.argv[1]
runtime = os.environ["XDG_RUNTIME_DIR"]
path = os.path.join(runtime, "codrovan-links", "flowquill.mainwindow")
os.makedirs(os.path.dirname(path), mode=0o700, exist_ok=True)
with open(record + ".starts", "a") as starts:
    starts.write(" ".join(sys.argv[2:]) + "\n")
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
if os.path.exists(path):
    os.unlink(path)
server.bind(path)
server.listen(4)
server.settimeout(10.0)
try:
    while True:
        try:
            client, _ = server.accept()
        except socket.timeout:
            break
        with client:
            head = client.recv(8, socket.MSG_WAITALL)
            if len(head) != 8 or head[:4] != b"EXEC":
                continue
            (length,) = struct.unpack("<I", head[4:])
            body = client.recv(length, socket.MSG_WAITALL) if length else b""
            with open(record, "a") as out:
                out.write(json.dumps(body.decode("utf-8")) + "\n")
            client.sendall(b"A")
finally:
    # The test that started it may have taken its link away already.
    try:
        os.unlink(path)
    except FileNotFoundError:
        pass
