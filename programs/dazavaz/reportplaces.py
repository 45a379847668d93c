#!/usr/bin/python3
"""A cancelled reanalysis and a report without a report folder, through the real program under a
virtual X display (xvfb-run -a -s "-screen 0 1280x800x24"), on a copy of Inventory:

1. With the code view scrolled down, Reanalyze (Ctrl+E), then Cancel (Escape) in its file
   selection: the analysis stays as it was, the caption still names the project, and the project
   tree and the code view show the same picture as before (kept as OUTPUT-cancelled.png beside the
   one before, OUTPUT-before.png).
2. With the stored "Text report" format and no report folder of the user's, the Summary report of
   the Report menu asks where in the "Save report as" dialog, which opens in the project's folder;
   the name typed there ("summary", given its extension) is the file written, nothing goes to a
   numbered file of the temporary folder, and the viewer of text files (xdg-open, a stand-in first
   on PATH that writes down what it was given) is asked to open exactly that file. The screen is
   kept as OUTPUT-report.png.

usage: reportplaces.py DAZAVAZ FIXTURES OUTPUT-PREFIX

Without a window manager the keyboard goes to the window under the pointer; a click on the menu
bar's "File" drops the File menu and Right moves on to Edit, View and Report, whose last item is
"&Summary report". Nothing here measures time; the long wait only keeps a hanging program from
holding the test run forever.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops

from filereport import HANG_GUARD_SECONDS, check_report, run, wait_until
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
import scriptsupport  # noqa: E402
from scriptsupport import Driver  # noqa: E402

CAPTION = "Codrovan v10.3 - Inventory"


def main():
    dazavaz, fixtures, output = sys.argv[1:4]
    scratch = tempfile.mkdtemp(prefix="dazavaz-reportplaces-")
    config = os.path.join(scratch, "config")
    tools = os.path.join(scratch, "bin")
    temp = os.path.join(scratch, "tmp")
    opened = os.path.join(scratch, "opened.txt")
    project = os.path.join(scratch, "Inventory")
    shutil.copytree(os.path.join(fixtures, "Inventory"), project)
    for folder in (os.path.join(config, "codrovan"), tools, temp):
        os.makedirs(folder)
    # Report format 6 is "&Text report" of the report switch; no report folder is set.
    with open(os.path.join(config, "codrovan", "settings.ini"), "w", encoding="utf-8") as out:
        out.write("[Options]\nReportFormat=6\n")
    scriptsupport.opener_stand_in(tools, opened)
    driver = Driver(XDG_CONFIG_HOME=config, TMPDIR=temp, PATH=tools + os.pathsep + os.environ.get("PATH", ""))
    driver.env["QT_QPA_PLATFORM"] = "xcb"
    program = subprocess.Popen([dazavaz, os.path.join(project, "Inventory.vbg")], env=driver.env,
                               stdout=subprocess.DEVNULL)
    failures = []
    try:
        def select_files(key):
            return driver.answer_file_selection(program, HANG_GUARD_SECONDS, key)

        select_files("Return")
        window = wait_until(program, f"the caption {CAPTION!r}", lambda: driver.wait_for(re.escape(CAPTION), 1))
        left, top, width, height = driver.geometry(window)
        shot = os.path.join(scratch, "shot.png")

        def grab():
            run(driver, "import", "-window", "root", shot)
            return Image.open(shot).convert("RGB")

        def settled():
            before = grab()
            time.sleep(1.0)
            return ImageChops.difference(before, grab()).getbbox() is None

        park = (str(left + width // 2), str(top + height // 2))
        # The code view (right of the tree, above the problem list) scrolled away from where an
        # analysis shows its start file, so that the place a cancel must keep is one of the user's.
        code = (left + width // 3 + 40, top + 70, left + width - 40, top + height // 2 - 40)
        start = grab().crop(code)
        run(driver, "xdotool", "mousemove", str((code[0] + code[2]) // 2), str((code[1] + code[3]) // 2))
        for _ in range(4):
            run(driver, "xdotool", "click", "5")
            time.sleep(0.2)
        run(driver, "xdotool", "mousemove", *park)
        wait_until(program, "a settled screen", settled)
        if ImageChops.difference(start, grab().crop(code)).getbbox() is None:
            failures.append("the code view did not scroll")
        before = grab()
        before.save(output + "-before.png")

        # 1. Ctrl+E, then Cancel in the selection: the analysis stays. The window's shortcuts
        # need the input focus, which no window manager gives here.
        run(driver, "xdotool", "windowfocus", "--sync", window, check=False)
        time.sleep(0.5)
        run(driver, "xdotool", "key", "ctrl+e")
        select = select_files("Escape")
        wait_until(program, "the selection closed",
                   lambda: not scriptsupport.window_named("^Select files to analyze", driver.env))
        run(driver, "xdotool", "mousemove", *park)
        wait_until(program, "a settled screen after the cancel", settled)
        after = grab()
        after.save(output + "-cancelled.png")
        if not driver.wait_for(re.escape(CAPTION), 5):
            failures.append(f"after the cancelled reanalysis the caption is no longer {CAPTION!r}")
        # The project tree: the left third of the window below its toolbar.
        tree = (left + 4, top + 60, left + width // 3, top + height - 60)
        changed = ImageChops.difference(before.crop(tree), after.crop(tree)).getbbox()
        if changed:
            failures.append(f"the project tree changed after the cancelled reanalysis ({changed})")
        if ImageChops.difference(after.crop(tree), Image.new("RGB", after.crop(tree).size, (255, 255, 255))) \
                .getbbox() is None:
            failures.append("the project tree is empty after the cancelled reanalysis")
        changed = ImageChops.difference(before.crop(code), after.crop(code)).getbbox()
        if changed:
            failures.append(f"the code view left its place after the cancelled reanalysis ({changed})")

        # 2. The Summary report without a report folder: the Save dialog asks where.
        run(driver, "xdotool", "mousemove", str(left + 18), str(top + 10), "click", "1")
        time.sleep(1.0)
        for _ in range(3):
            run(driver, "xdotool", "key", "Right")
            time.sleep(0.5)
        run(driver, "xdotool", "mousemove", str(left + width - 5), str(top + height - 5))
        time.sleep(1.0)
        box = ImageChops.difference(after, grab()).getbbox()
        if not box or box[3] - box[1] < 300:
            sys.exit(f"the Report menu did not drop (changed box {box}); {failures}")
        run(driver, "xdotool", "mousemove", str(box[0] + 40), str(box[3] - 12), "click", "1")
        dialog = wait_until(program, "the Save report as dialog", lambda: driver.wait_for("Save report as", 1))
        dx, dy, dw, dh = driver.geometry(dialog)
        run(driver, "xdotool", "mousemove", str(dx + dw // 2), str(dy + 10))
        time.sleep(1.0)
        # The name field has the focus with the proposed name selected: typing replaces it.
        run(driver, "xdotool", "key", "ctrl+a")
        run(driver, "xdotool", "type", "--delay", "50", "summary")
        time.sleep(0.5)
        run(driver, "xdotool", "key", "Return")
        written = os.path.join(project, "summary.txt")
        wait_until(program, "the viewer asked to open the report",
                   lambda: os.path.exists(opened) and open(opened, encoding="utf-8").read().strip())
        run(driver, "xdotool", "mousemove", *park)
        time.sleep(2.0)
        run(driver, "import", "-window", "root", output + "-report.png")
        failures += check_report(written, project, opened)
        numbered = [os.path.join(d, f) for d, _, files in os.walk(temp) for f in files if f.startswith("rpt")]
        if numbered:
            failures.append(f"numbered report files in the temporary folder: {numbered}")
        print(f"report file {written}; screens {output}-*.png")
        scriptsupport.end_run(program, failures)
    finally:
        scriptsupport.stop(program, scratch)


if __name__ == "__main__":
    main()
