#!/usr/bin/python3
"""A report sent to a file through the real program, under a virtual X display (xvfb-run -a -s
"-screen 0 1280x800x24"): with the stored report format "Text report" and a report folder of its
own, the Summary report of the Report menu on Inventory goes to rpt001.txt in that folder, the
viewer of text files (xdg-open, here a stand-in first on PATH that writes down what it was given)
is asked to open exactly that file, and the status bar says where it went. The screen with the
status bar is kept as OUTPUT.

usage: filereport.py DAZAVAZ FIXTURES OUTPUT

Without a window manager the window is not active: a click on the menu bar's "File" drops the
File menu and Right moves on to Edit, View and Report; the Report menu's last item is "&Summary
report". Nothing here measures time; the long wait only keeps a hanging program from holding the
test run forever.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
import scriptsupport  # noqa: E402
from scriptsupport import Driver  # noqa: E402

HANG_GUARD_SECONDS = 900
CAPTION = "Codrovan v10.3 - Inventory"


def run(driver, *args, check=True):
    return driver.run(*args, check=check)


def wait_until(program, what, found):
    return scriptsupport.wait_until(program, what, found, HANG_GUARD_SECONDS)


def check_report(written, folder, opened):
    """What is wrong with the Summary report file written and the viewer's call for it."""
    failures = []
    if not os.path.isfile(written):
        failures.append(f"no report file {written}: {folder} holds {sorted(os.listdir(folder))}")
    elif "summary" not in open(written, encoding="utf-8", errors="replace").read().lower():
        failures.append(f"{written} holds no summary report")
    asked = open(opened, encoding="utf-8").read().split("\n")
    if asked[0] != written:
        failures.append(f"the viewer was asked to open {asked!r}, not {written}")
    return failures


def main():
    dazavaz, fixtures, output = sys.argv[1:4]
    scratch = tempfile.mkdtemp(prefix="dazavaz-filereport-")
    config = os.path.join(scratch, "config")
    reports = os.path.join(scratch, "reports")
    tools = os.path.join(scratch, "bin")
    opened = os.path.join(scratch, "opened.txt")
    for folder in (os.path.join(config, "codrovan"), reports, tools):
        os.makedirs(folder)
    # Report format 6 is "&Text report" of the report switch.
    with open(os.path.join(config, "codrovan", "settings.ini"), "w", encoding="utf-8") as out:
        out.write(f"[Options]\nReportFormat=6\nReportDirectory={reports}/\n")
    scriptsupport.opener_stand_in(tools, opened)
    driver = Driver(XDG_CONFIG_HOME=config, PATH=tools + os.pathsep + os.environ.get("PATH", ""))
    driver.env["QT_QPA_PLATFORM"] = "xcb"
    program = subprocess.Popen([dazavaz, os.path.join(fixtures, "Inventory", "Inventory.vbg")], env=driver.env,
                               stdout=subprocess.DEVNULL)
    try:
        driver.answer_file_selection(program, HANG_GUARD_SECONDS)
        window = wait_until(program, f"the caption {CAPTION!r}",
                            lambda: driver.wait_for(re.escape(CAPTION), 1))
        left, top, width, height = driver.geometry(window)
        run(driver, "xdotool", "mousemove", str(left + width // 2), str(top + height - 60))
        shot = os.path.join(scratch, "shot.png")

        def grab():
            run(driver, "import", "-window", "root", shot)
            return Image.open(shot).convert("RGB")

        def settled():
            before = grab()
            time.sleep(1.0)
            return ImageChops.difference(before, grab()).getbbox() is None

        wait_until(program, "a settled screen", settled)
        base = grab()
        run(driver, "xdotool", "mousemove", str(left + 18), str(top + 10), "click", "1")
        time.sleep(1.0)
        for _ in range(3):
            run(driver, "xdotool", "key", "Right")
            time.sleep(0.5)
        run(driver, "xdotool", "mousemove", str(left + width - 5), str(top + height - 5))
        time.sleep(1.0)
        box = ImageChops.difference(base, grab()).getbbox()
        if not box or box[3] - box[1] < 300:
            sys.exit(f"the Report menu did not drop (changed box {box})")
        run(driver, "xdotool", "mousemove", str(box[0] + 40), str(box[3] - 12), "click", "1")
        written = os.path.join(reports, "rpt001.txt")
        wait_until(program, "the viewer asked to open the report",
                   lambda: os.path.exists(opened) and open(opened, encoding="utf-8").read().strip())
        run(driver, "xdotool", "mousemove", str(left + width // 2), str(top + height // 2))
        time.sleep(2.0)
        run(driver, "import", "-window", "root", output)
        failures = check_report(written, reports, opened)
        print(f"report file {written}; screen {output}")
        scriptsupport.end_run(program, failures)
    finally:
        scriptsupport.stop(program, scratch)


if __name__ == "__main__":
    main()
