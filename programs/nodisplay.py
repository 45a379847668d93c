#!/usr/bin/env python3
"""dazavaz started without a display, as from a text console or over ssh without X forwarding, and
without XDG_RUNTIME_DIR, as in a root shell: one line that says so and how to analyse without a
window, exit 1, and no abort (Qt's platform plugin would abort with a core dump).

Usage: nodisplay.py DAZAVAZ"""
import os
import subprocess
import sys

dazavaz = sys.argv[1]
env = {k: v for k, v in os.environ.items()
       if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR")}
result = subprocess.run([dazavaz, "Project.vbp"], capture_output=True, text=True, env=env, timeout=60)
lines = result.stderr.splitlines()
failures = []
if result.returncode != 1:
    failures.append(f"exit {result.returncode} (a negative one is a signal)")
if len(lines) != 1 or not lines[0].startswith("dazavaz: no display") or "analysis-probe" not in lines[0]:
    failures.append(f"standard error {result.stderr!r}")
if result.stdout:
    failures.append(f"standard output {result.stdout!r}")
for failure in failures:
    print("FAIL:", failure)
print("ok" if not failures else f"{len(failures)} wrong")
sys.exit(1 if failures else 0)
