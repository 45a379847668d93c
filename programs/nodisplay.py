#!/usr/bin/env python3
"""A program with windows started where none can open, as from a text console, over ssh without X
forwarding, or with DISPLAY naming an X server that is gone, and without XDG_RUNTIME_DIR, as in a
root shell: one line that says so and what runs without a window, exit 1, and no abort (Qt's
platform plugin would abort with a core dump). A batch run, when given, still runs without a
display: it ends with an exit status of its own, never a signal.

Usage: nodisplay.py PROGRAM ADVICE [BATCH-ARGUMENT...]
ADVICE is a word the line names as what runs without a window."""
import os
import subprocess
import sys
import tempfile

program, advice, batch = sys.argv[1], sys.argv[2], sys.argv[3:]
name = os.path.basename(program)
bare = {k: v for k, v in os.environ.items()
        if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR")}
# No X server listens on a display number this high: its socket is missing, as after the server stopped.
gone = dict(bare, DISPLAY=":9917")
failures = []
with tempfile.TemporaryDirectory(prefix="nodisplay-") as work:
    for case, env, reason in (("no display", bare, "(DISPLAY is not set)"),
                              ("a display that does not answer", gone, "DISPLAY=:9917 does not answer")):
        result = subprocess.run([program, "Project.vbp"], capture_output=True, text=True, env=env,
                                cwd=work, timeout=60)
        lines = result.stderr.splitlines()
        if result.returncode != 1:
            failures.append(f"{case}: exit {result.returncode} (a negative one is a signal)")
        if (len(lines) != 1 or not lines[0].startswith(f"{name}: no display to open a window on")
                or reason not in lines[0] or advice not in lines[0]):
            failures.append(f"{case}: standard error {result.stderr!r}")
        if result.stdout:
            failures.append(f"{case}: standard output {result.stdout!r}")
        if batch:
            result = subprocess.run([program, *batch], capture_output=True, text=True, env=env, cwd=work,
                                    timeout=60)
            if result.returncode < 0 or "platform plugin" in result.stderr or "no display" in result.stderr:
                failures.append(f"{case}: the batch run {batch} ended {result.returncode}: {result.stderr!r}")
for failure in failures:
    print("FAIL:", failure)
print("ok" if not failures else f"{len(failures)} wrong")
sys.exit(1 if failures else 0)
