#!/usr/bin/python3
"""The Find window through the real program, under a virtual X display (xvfb-run -a): analyse the
Finder fixture, open the window with the toolbar's Find button, search any text for "form", step to
the first hit with F3 and check that the window lists hits in its result list.

Arguments: the dazavaz program, the Finder.vbp fixture, a folder for the screenshot."""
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
wait_for = driver.wait_for


proc = subprocess.Popen([program, project], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    # The file selection: Analyze, its default button; then the Find button of the toolbar.
    main = driver.analysed_window("Codrovan.* - Finder")
    assert main, "no analysed main window"
    xdotool("mousemove", "--window", main, "41", "35", "click", "1")
    window = wait_for("Find", 15)
    if not window:
        subprocess.run(["import", "-window", "root", os.path.join(out, "find-program-screen.png")], env=env)
    assert window, "no Find window"
    time.sleep(1)
    xdotool("windowactivate", "--sync", window)
    xdotool("type", "form")
    xdotool("key", "alt+d")
    time.sleep(2)
    xdotool("key", "F3")
    time.sleep(2)
    shot = os.path.join(out, "find-program.png")
    subprocess.run(["import", "-window", window, shot], check=True, env=env)
    subprocess.run(["import", "-window", "root", os.path.join(out, "find-program-screen.png")], env=env)
    image = Image.open(shot).convert("L")
    width, height = image.size
    # The middle band of the window holds the result list: its rows draw dark text.
    dark = sum(1 for y in range(height // 3, height * 3 // 4, 2) for x in range(10, width - 10, 2)
               if image.getpixel((x, y)) < 100)
    assert dark > 30, f"result list blank ({dark} dark points)"
    print("Find window shown,", dark, "dark points in the result list")
finally:
    proc.kill()
