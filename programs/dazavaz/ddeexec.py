#!/usr/bin/python3
"""Another program's command through the real program, under a virtual X display (xvfb-run -a):
analyse Inventory, then send "move P modData.LoadOrders" with ddeexec, as the metrics viewer would,
and check that it was accepted and that the code view changed; the screenshot shows code view and
tree on LoadOrders. Refusals before the analysis is complete are retried.

Arguments: the dazavaz program, the ddeexec program, Inventory.vbg, a folder for the screenshots."""
import os
import subprocess
import sys
import time

from PIL import Image, ImageChops

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
from scriptsupport import Driver  # noqa: E402

program, ddeexec, group, out = sys.argv[1:5]
driver = Driver()
env = driver.env
xdotool = driver.xdotool
wait_for = driver.wait_for


def send(command):
    return subprocess.run([ddeexec, "codrovan", "mainwindow", command], env=env).returncode


def shot(window, name):
    path = os.path.join(out, name)
    subprocess.run(["import", "-window", window, path], check=True, env=env)
    return Image.open(path).convert("RGB")


proc = subprocess.Popen([program, group], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    # The file selection: Analyze, its default button.
    main = driver.analysed_window("Codrovan.* - Inventory", 30, settle=0)
    assert main, "no analysed main window"
    # The whole file first, so that the move to the procedure shows in the code view.
    end = time.time() + 30
    while send("move F modReorder.bas") != 0 and time.time() < end:
        time.sleep(1)
    time.sleep(2)
    before = shot(main, "ddeexec-before.png")
    code = send("move P modData.LoadOrders")
    assert code == 0, f"move refused: ddeexec exit {code}"
    time.sleep(2)
    after = shot(main, "ddeexec-program.png")
    assert ImageChops.difference(before, after).getbbox(), "the view did not change"
    print("move accepted; screenshot", os.path.join(out, "ddeexec-program.png"))
finally:
    proc.kill()
