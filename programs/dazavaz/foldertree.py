#!/usr/bin/python3
"""A folder analysis through the real program, under a virtual X display (xvfb-run -a): analyse a
folder and keep the picture of its window (foldertree.png) for a look: its tree starts at the
deepest folder holding every file, not at the chain of that folder's parents from "/" (the tree's
own test checks the nodes).

Arguments: the dazavaz program, the folder, a folder for the screenshot."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
from scriptsupport import Driver  # noqa: E402

program, folder, out = sys.argv[1:4]
driver = Driver()
env = driver.env
xdotool = driver.xdotool

proc = subprocess.Popen([program, folder], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    main = driver.analysed_window("Codrovan.* - .*", 30, settle=0)
    assert main, "no analysed main window"
    time.sleep(3)
    shot = os.path.join(out, "foldertree.png")
    subprocess.run(["import", "-window", main, shot], check=True, env=env)
    print("folder analysis shown; picture in", shot)
finally:
    proc.kill()
