#!/usr/bin/python3
"""The chart panes and the menus of the main window through the program, on an X server of its own
(xvfb-run): on the database the probe saves of the Inventory fixture, the panes below the grid show
the charts of the current column (their axes and texts are dark pixels where an empty pane has
none); Ctrl+R turns the grid, its metrics becoming lines, and again turns it back; Alt+C opens the Chart menu with its items.
The pictures are kept in TMPDIR as tallyscope-charts*.png. Nothing here measures time; the long
wait only keeps a hanging program from holding the run.

usage: xvfb-run -a charts.py TALLYSCOPE PROBE FIXTURES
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
failures = []

os.makedirs(os.path.dirname(database), exist_ok=True)
subprocess.run([probe, "--save-mtx", database, os.path.join(fixtures, "Inventory", "Inventory.vbg")],
               check=True, stdout=subprocess.DEVNULL)
config = os.path.join(tmp, "config")
os.makedirs(config, exist_ok=True)


def dark_pixels(path, left, top, right, bottom):
    """Dark pixels inside the part of the picture given as fractions of its size."""
    try:
        image = Image.open(path).convert("L")
    except OSError:
        return 0
    width, height = image.size
    return sum(1 for y in range(int(top * height), int(bottom * height))
               for x in range(int(left * width), int(right * width)) if image.getpixel((x, y)) < 100)


def grab(window, name):
    picture = os.path.join(tmp, name)
    subprocess.run(["import", "-window", window, picture], check=False)
    return picture


# The chart panes lie right of the statistics frame, below the grid.
PANES = (0.36, 0.74, 0.98, 0.97)
env = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=config)
started = subprocess.Popen([program, database], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
try:
    deadline = time.monotonic() + HANG_GUARD_SECONDS
    window = scriptsupport.window_before(started, "^Tallyscope Viewer v4\\.2$", deadline, succeeded=True)
    if window is None:
        failures.append(f"no main window (exit {started.poll()})")
    else:
        # A window is mapped before it has painted: grab until the panes show their charts.
        while True:
            picture = grab(window, "tallyscope-charts.png")
            shown = dark_pixels(picture, *PANES)
            if shown >= 300 or started.poll() is not None or time.monotonic() > deadline:
                break
            time.sleep(0.2)
        if shown < 300:
            failures.append(f"the chart panes show no chart ({shown} dark pixels)")
        grid = {}
        for step in ("rotated", "normal"):
            # Without a window manager the window takes the keyboard focus only when given it.
            subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False, stderr=subprocess.DEVNULL)
            subprocess.run(["xdotool", "key", "ctrl+r"], check=False, stderr=subprocess.DEVNULL)
            time.sleep(1)
            grid[step] = dark_pixels(grab(window, f"tallyscope-charts-{step}.png"), 0.0, 0.15, 1.0, 0.72)
        # Turned, the one analysis is a column and every metric a line of text.
        if grid["rotated"] < 2 * grid["normal"]:
            failures.append(f"Ctrl+R did not turn the grid ({grid['rotated']} against {grid['normal']} dark pixels)")
        subprocess.run(["xdotool", "key", "alt+c"], check=False, stderr=subprocess.DEVNULL)
        time.sleep(1)
        subprocess.run(["import", "-window", "root", os.path.join(tmp, "tallyscope-charts-menu.png")], check=False)
        subprocess.run(["xdotool", "key", "Escape"], check=False, stderr=subprocess.DEVNULL)
        if started.poll() is not None:
            failures.append(f"the program ended early (exit {started.poll()})")
finally:
    if started.poll() is None:
        started.send_signal(signal.SIGTERM)
    started.wait()
if failures:
    print("\n".join(failures))
    sys.exit(1)
print("the viewer showed the charts of the Inventory database, pictures in", tmp)
