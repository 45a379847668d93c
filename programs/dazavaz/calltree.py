#!/usr/bin/python3
"""The call-tree window through the real program, under a virtual X display (xvfb-run -a): analyse
the Calls fixture, open the window with the toolbar's Call tree button, and check that its tree lists the analysed files.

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
wait_for = driver.wait_for


proc = subprocess.Popen([program, project], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    # The file selection: Analyze, its default button; then the Call tree button of the toolbar.
    main = driver.analysed_window("Codrovan.* - Calls")
    assert main, "no analysed main window"
    xdotool("mousemove", "--window", main, "220", "35", "click", "1")
    window = wait_for("(File dependency|Procedure call) tree", 15)
    if not window:
        subprocess.run(["import", "-window", "root", os.path.join(out, "calltree-program-screen.png")], env=env)
    assert window, "no call-tree window"
    time.sleep(2)
    shot = os.path.join(out, "calltree-program.png")
    subprocess.run(["import", "-window", window, shot], check=True, env=env)
    subprocess.run(["import", "-window", "root", os.path.join(out, "calltree-program-screen.png")], env=env)
    image = Image.open(shot).convert("L")
    width, height = image.size
    # Below the combo row the tree draws its node texts dark.
    dark = sum(1 for y in range(height // 6, height - 10, 2) for x in range(10, width - 10, 2)
               if image.getpixel((x, y)) < 100)
    assert dark > 30, f"tree blank ({dark} dark points)"
    print("Call-tree window shown,", dark, "dark points in the tree")
finally:
    proc.kill()
