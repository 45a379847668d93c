#!/usr/bin/python3
"""Ctrl+Break stops a running analysis, through the real program under a virtual X display
(xvfb-run -a -s "-screen 0 1280x900x24"): a generated VB6 project of 600,000 lines (its analysis
lasts several seconds, so the key comes while it runs) is analysed twice. In the first run Ctrl+Break
is pressed as soon as the file selection has closed: the analysis ends unfinished and the status bar
says "Analysis not completed."; the second run is left to its end ("Ready!"). The two status
bars differ, and the first run's window is the caption's project all the same. The screens are kept
as OUTPUT-break.png and OUTPUT-complete.png.

usage: breakkey.py DAZAVAZ SOURCE_ROOT OUTPUT-PREFIX

X gives the key as the keysym Break (Ctrl+Pause). Without a window manager the keyboard goes to
the window that is given the focus. Nothing here measures time; the long wait only keeps a hanging
program from holding the test run forever.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops

from filereport import run, wait_until
from xdriver import Driver

CAPTION = r"Codrovan v10\.3 - Bench"


def geometry(driver, window):
    info = run(driver, "xwininfo", "-id", window).stdout
    value = lambda key: int(re.search(rf"{key}:\s+(-?\d+)", info).group(1))
    return value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height")


def analyse(dazavaz, project, config, output, press_break):
    driver = Driver(XDG_CONFIG_HOME=config)
    driver.env["QT_QPA_PLATFORM"] = "xcb"
    program = subprocess.Popen([dazavaz, project], env=driver.env, stdout=subprocess.DEVNULL)
    try:
        select = wait_until(program, "the file selection",
                            lambda: driver.wait_for("Select files to analyze.*", 1, exact=False))
        sx, sy, _, _ = geometry(driver, select)
        run(driver, "xdotool", "mousemove", str(sx + 20), str(sy + 20))
        time.sleep(1.0)
        run(driver, "xdotool", "key", "Return")
        window = wait_until(program, "the main window", lambda: driver.wait_for(CAPTION, 1))
        if press_break:
            wait_until(program, "the selection closed", lambda: not run(
                driver, "xdotool", "search", "--onlyvisible", "--name", "^Select files to analyze", check=False)
                .stdout.split())
            run(driver, "xdotool", "windowfocus", "--sync", window, check=False)
            run(driver, "xdotool", "key", "ctrl+Break")
        left, top, width, height = geometry(driver, window)
        shot = os.path.join(os.path.dirname(config), "shot.png")

        def grab():
            run(driver, "import", "-window", "root", shot)
            return Image.open(shot).convert("RGB")

        def settled():
            before = grab()
            time.sleep(1.5)
            return ImageChops.difference(before, grab()).getbbox() is None

        run(driver, "xdotool", "mousemove", str(left + width // 2), str(top + height // 2))
        wait_until(program, "the end of the analysis", settled)
        screen = grab()
        screen.save(output)
        if program.poll() is not None:
            sys.exit(f"dazavaz ended ({program.returncode})")
        # The first status panel: the left third of the window's bottom line.
        return screen.crop((left, top + height - 22, left + width // 3, top + height))
    finally:
        if program.poll() is None:
            program.terminate()
            program.wait()


def main():
    dazavaz, source_root, output = sys.argv[1:4]
    scratch = tempfile.mkdtemp(prefix="dazavaz-breakkey-")
    try:
        subprocess.run(["/usr/bin/python3", os.path.join(source_root, "tools", "generate-large-project.py"),
                        os.path.join(scratch, "big"), "600000"], check=True, stdout=subprocess.DEVNULL)
        project = os.path.join(scratch, "big", "Bench.vbp")
        stopped = analyse(dazavaz, project, os.path.join(scratch, "config1"), output + "-break.png", True)
        complete = analyse(dazavaz, project, os.path.join(scratch, "config2"), output + "-complete.png", False)
        if ImageChops.difference(stopped, complete).getbbox() is None:
            sys.exit("the status bar after Ctrl+Break reads as after a complete analysis")
        print(f"screens {output}-break.png and {output}-complete.png")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
