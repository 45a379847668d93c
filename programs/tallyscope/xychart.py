#!/usr/bin/python3
"""The XY chart through the program, on an X server of its own (xvfb-run): on the database the probe
saves of the Inventory fixture, Chart > "XY chart of 2 metrics..." on a page of several rows opens
"Regression analysis" with a chart drawn at once (its axes, points and texts are dark pixels in the
chart area), not an empty area for a metric plotted against itself. The pictures are kept in TMPDIR
as tallyscope-xychart*.png. Nothing here measures time; the long wait only keeps a hanging program
from holding the run.

usage: xvfb-run -a xychart.py TALLYSCOPE PROBE FIXTURES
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
database = os.path.join(tmp, "saved-xy", "Inventory.mtx")
failures = []

os.makedirs(os.path.dirname(database), exist_ok=True)
subprocess.run([probe, "--save-mtx", database, os.path.join(fixtures, "Inventory", "Inventory.vbg")],
               check=True, stdout=subprocess.DEVNULL)
config = os.path.join(tmp, "config-xy")
os.makedirs(config, exist_ok=True)


def window_named(pattern):
    return scriptsupport.window_named(pattern, succeeded=True)


def key(window, *keys):
    # Without a window manager the window takes the keyboard focus only when given it.
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False, stderr=subprocess.DEVNULL)
    for k in keys:
        subprocess.run(["xdotool", "key", k], check=False, stderr=subprocess.DEVNULL)
        time.sleep(0.5)


def dark_pixels(path, left, top, right, bottom):
    image = Image.open(path).convert("L")
    width, height = image.size
    return sum(1 for y in range(int(top * height), int(bottom * height))
               for x in range(int(left * width), int(right * width)) if image.getpixel((x, y)) < 100)


env = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=config)
started = subprocess.Popen([program, database], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
try:
    deadline = time.monotonic() + HANG_GUARD_SECONDS
    window = scriptsupport.window_before(started, "^Tallyscope Viewer v4\\.2$", deadline, succeeded=True)
    if window is None:
        failures.append(f"no main window (exit {started.poll()})")
    else:
        time.sleep(2)
        # The procedures' page (Ctrl+Tab steps the tabs), one cell to the right into a metric column.
        key(window, "ctrl+Tab", "ctrl+Tab", "ctrl+Tab", "ctrl+Tab", "Right", "Right")
        subprocess.run(["import", "-window", "root", os.path.join(tmp, "tallyscope-xychart-page.png")], check=False)
        key(window, "alt+c", "x")
        chart = None
        while chart is None and started.poll() is None and time.monotonic() < deadline:
            chart = window_named("^Regression analysis$")
            time.sleep(0.2)
        if chart is None:
            failures.append("no Regression analysis window")
        else:
            time.sleep(2)
            picture = os.path.join(tmp, "tallyscope-xychart.png")
            subprocess.run(["import", "-window", chart, picture], check=False)
            subprocess.run(["import", "-window", "root", os.path.join(tmp, "tallyscope-xychart-screen.png")],
                           check=False)
            # Below the two metric boxes lies the chart.
            shown = dark_pixels(picture, 0.03, 0.2, 0.97, 0.95)
            if shown < 300:
                failures.append(f"the XY chart is blank ({shown} dark pixels)")
            else:
                print("XY chart drawn:", shown, "dark pixels")
        if started.poll() is not None:
            failures.append(f"the program ended early (exit {started.poll()})")
finally:
    if started.poll() is None:
        started.send_signal(signal.SIGTERM)
    started.wait()
if failures:
    print("\n".join(failures))
    sys.exit(1)
print("the viewer drew the XY chart of the Inventory database, pictures in", tmp)
