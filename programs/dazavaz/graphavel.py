#!/usr/bin/python3
"""The graph window through the real program, under a virtual X display (xvfb-run -a): analyse the
graph fixture Calls, press the Graphavel toolbar button, confirm the first opening's about box, and
check that the window "Graphavel - File dependency tree" shows with a drawn graph.

Arguments: the dazavaz program, the Calls.vbp fixture, a folder for the screenshot."""
import os
import subprocess
import sys
import time

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
from scriptsupport import Driver  # noqa: E402

program, project, out = sys.argv[1:4]
driver = Driver()
env = driver.env
xdotool = driver.xdotool


def wait_for(name, seconds=30):
    return driver.wait_for(name, seconds, exact=False)


proc = subprocess.Popen([program, project], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    main = wait_for("Codrovan")
    assert main, "no main window"
    time.sleep(3)
    # Where the window lies: with no window manager a placement keeps room for a title bar above it.
    geometry = dict(line.split("=", 1) for line in xdotool("getwindowgeometry", "--shell", main))
    left, top = int(geometry["X"]), int(geometry["Y"])

    def click(x, y):
        xdotool("mousemove", str(left + x), str(top + y), "click", "1")

    # The file selection: Analyze; then the Graphavel button of the toolbar.
    click(821, 569)
    time.sleep(8)
    # The first opening shows the about box first (modal); Return closes it. The box is a titled
    # dialog a window manager frames and keeps above its owner. On a loaded machine the analysis may
    # still run when the button is first clicked, which the busy window ignores: click again until
    # the box is there (a click on the main window does nothing while the modal box is up).
    about = ""
    deadline = time.monotonic() + 60
    while not about and time.monotonic() < deadline:
        click(407, 35)
        for _ in range(10):
            time.sleep(0.5)
            about = xdotool("search", "--name", "^About Graphavel$")
            if about:
                break
    subprocess.run(["import", "-window", "root", os.path.join(out, "graphavel-about.png")], env=env)
    assert not xdotool("search", "--name", "Graphavel - "), "graph window before the about box"
    assert about, "no titled about box"
    xdotool("key", "Return")
    window = wait_for("Graphavel - File dependency tree", 15)
    assert window, "no graph window"
    time.sleep(2)
    shot = os.path.join(out, "graphavel-program.png")
    subprocess.run(["import", "-window", window, shot], check=True, env=env)
    image = Image.open(shot).convert("L")
    width, height = image.size
    # Below the menus and the band, right of the tab column: the graph area.
    dark = sum(1 for y in range(80, height - 20, 3) for x in range(170, width - 20, 3)
               if image.getpixel((x, y)) < 128)
    assert dark > 20, f"graph area blank ({dark} dark points)"
    print("graph window shown,", dark, "dark points in the graph area")
finally:
    proc.kill()
    proc.wait()
