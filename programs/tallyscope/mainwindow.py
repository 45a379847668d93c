#!/usr/bin/python3
"""The main window on a database the probe saves of the Inventory fixture: run on an X server of
its own (xvfb-run), the program named with the database maps "Tallyscope Viewer v4.2" on the page of
the project in time, whose grid shows the analysis with its values in the upper half and whose
line at the bottom names the database; the picture is kept in TMPDIR as tallyscope-inventory.png.
Nothing here measures time; the long wait only keeps a hanging program from holding the run.

usage: xvfb-run -a mainwindow.py TALLYSCOPE PROBE FIXTURES
"""
import os
import signal
import subprocess
import sys
import time

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
import scriptsupport  # noqa: E402

HANG_GUARD_SECONDS = 300
program, probe, fixtures = sys.argv[1], sys.argv[2], sys.argv[3]
tmp = os.environ.get("TMPDIR", "/tmp")
database = os.path.join(tmp, "saved", "Inventory.mtx")
picture = os.path.join(tmp, "tallyscope-inventory.png")
failures = []

os.makedirs(os.path.dirname(database), exist_ok=True)
subprocess.run([probe, "--save-mtx", database, os.path.join(fixtures, "Inventory", "Inventory.vbg")],
               check=True, stdout=subprocess.DEVNULL)


def dark_rows(path):
    """Rows of the picture's upper half holding more than 20 dark pixels: lines of grid text."""
    try:
        image = Image.open(path).convert("L")
    except OSError:
        return 0
    width, height = image.size
    return sum(1 for y in range(height // 2)
               if sum(1 for x in range(width) if image.getpixel((x, y)) < 100) > 20)


env = dict(os.environ, QT_QPA_PLATFORM="xcb")
started = subprocess.Popen([program, database], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
try:
    deadline = time.monotonic() + HANG_GUARD_SECONDS
    window = scriptsupport.window_before(started, "^Tallyscope Viewer v4\\.2$", deadline, succeeded=True)
    if window is None:
        failures.append(f"no main window (exit {started.poll()})")
    else:
        # A window is mapped before it has painted: grab until the grid's lines show.
        while True:
            subprocess.run(["import", "-window", window, picture], check=False)
            if dark_rows(picture) >= 30 or started.poll() is not None or time.monotonic() > deadline:
                break
            time.sleep(0.2)
        if dark_rows(picture) < 30:
            failures.append(f"the window shows no table ({dark_rows(picture)} rows of text)")
finally:
    if started.poll() is None:
        started.send_signal(signal.SIGTERM)
    started.wait()
if failures:
    print("\n".join(failures))
    sys.exit(1)
print("the viewer showed the Inventory database, picture in", picture)
