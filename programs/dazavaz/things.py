#!/usr/bin/python3
"""The item lists window through the real program, under a virtual X display (xvfb-run -a):
analyse the ThingLib fixture, open the variables list with its toolbar button and check that the
window lists rows.

Arguments: the dazavaz program, the Lib.vbp fixture, a folder for the screenshot."""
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
    # The file selection: Analyze, its default button; then the toolbar's first item list button.
    main = driver.analysed_window("Codrovan.* - Lib")
    if not main:
        subprocess.run(["import", "-window", "root", os.path.join(out, "things-program-screen.png")], env=env)
        print("windows:", [subprocess.run(["xdotool", "getwindowname", w], capture_output=True, text=True,
                                          env=env).stdout.strip() for w in xdotool("search", "--name", ".")])
    assert main, "no analysed main window"
    xdotool("mousemove", "--window", main, "89", "35", "click", "1")
    window = wait_for("Variables, constants and parameters", 15)
    if not window:
        subprocess.run(["import", "-window", "root", os.path.join(out, "things-program-screen.png")], env=env)
    assert window, "no item lists window"
    time.sleep(2)
    shot = os.path.join(out, "things-program.png")
    subprocess.run(["import", "-window", window, shot], check=True, env=env)
    subprocess.run(["import", "-window", "root", os.path.join(out, "things-program-screen.png")], env=env)
    image = Image.open(shot).convert("L")
    width, height = image.size
    # The lower half of the window holds the list: its rows draw dark text.
    dark = sum(1 for y in range(height // 2, height - 10, 2) for x in range(10, width - 10, 2)
               if image.getpixel((x, y)) < 100)
    assert dark > 30, f"item list blank ({dark} dark points)"
    print("item lists window shown,", dark, "dark points in the list")
finally:
    proc.kill()
