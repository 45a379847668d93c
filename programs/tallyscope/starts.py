#!/usr/bin/python3
"""The viewer starts on a database and shows it: run on an X server of its own (xvfb-run), the
program named with sample.mtx maps a window titled "Tallyscope Viewer v4.2" whose picture (kept in TMPDIR
as tallyscope.png) shows text in its lower half, where the statistics of the selected column stand
and an empty window has none; a missing file is ignored: the window opens without a warning box.
Nothing here measures time; the long wait only keeps a hanging program from holding the run.

usage: xvfb-run -a starts.py TALLYSCOPE SAMPLE.MTX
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
program, database = sys.argv[1], sys.argv[2]
failures = []


def wait_for_window(started, title):
    return scriptsupport.window_before(started, "^" + title + "$", time.monotonic() + HANG_GUARD_SECONDS,
                                       succeeded=True)


def dark_pixels(path):
    """Dark pixels in the lower half of the picture, inside a margin of 12."""
    try:
        picture = Image.open(path).convert("L")
    except OSError:
        return 0
    width, height = picture.size
    return sum(1 for y in range(height // 2, height - 12) for x in range(12, width - 12)
               if picture.getpixel((x, y)) < 100)


def run(arguments, title, picture=None, absent=None):
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    started = subprocess.Popen([program] + arguments, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    try:
        window = wait_for_window(started, title)
        if window is None:
            output = started.stdout.read().decode(errors="replace") if started.poll() is not None else ""
            failures.append(f"{arguments}: no window {title!r} (exit {started.poll()}) {output}")
            return
        if absent:
            # A warning would come up at once: give it a moment, while the program runs.
            time.sleep(2)
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", absent],
                                   capture_output=True, text=True)
            if found.stdout.split():
                failures.append(f"{arguments}: a window {absent!r} came up")
        if picture:
            # A window is mapped before it has painted: grab until the metrics show or the guard ends.
            deadline = time.monotonic() + HANG_GUARD_SECONDS
            while True:
                subprocess.run(["import", "-window", window, picture], check=False)
                if dark_pixels(picture) >= 200 or started.poll() is not None or time.monotonic() > deadline:
                    break
                time.sleep(0.2)
    finally:
        if started.poll() is None:
            started.send_signal(signal.SIGTERM)
        started.wait()


tmp = os.environ.get("TMPDIR", "/tmp")
run([database], "Tallyscope Viewer v4.2", os.path.join(tmp, "tallyscope.png"))
run([os.path.join(tmp, "no such database.mtx")], "Tallyscope Viewer v4.2", absent="^Tallyscope$")
dark = dark_pixels(os.path.join(tmp, "tallyscope.png"))
if dark < 200:
    failures.append(f"the window shows no metrics in its lower half ({dark} dark pixels)")
if failures:
    print("\n".join(failures))
    sys.exit(1)
print("the viewer showed its window, and ignored a missing database")
