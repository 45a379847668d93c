#!/usr/bin/python3
"""Back and Forward through the real program, under a virtual X display (xvfb-run -a -s "-screen 0
1280x900x24"): the History project analysed, its 320-line function Ledger shown (as another
program's "move" command shows it) and scrolled down with the mouse wheel, then the short Main
shown. Back returns to Ledger at the rows left: the code view shows exactly what it showed before
Main; Forward and Back again change nothing of that. The screens before leaving and after Back are
kept as OUTPUT-left.png and OUTPUT-back.png. The project directory, where the file dialogs
start, is then the project's folder.

usage: history.py DAZAVAZ DDEEXEC HISTORY.VBP OUTPUT-PREFIX

Without a window manager the keyboard goes to the window under the pointer; Alt+Left is Back and
Alt+Right Forward. Nothing here measures time; the long wait only keeps a hanging program from
holding the test run forever.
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

HANG_GUARD_SECONDS = 600
CAPTION = "Codrovan v10.3 - History"


def main():
    dazavaz, ddeexec, project, output = sys.argv[1:5]
    scratch = tempfile.mkdtemp(prefix="dazavaz-history-")
    config = os.path.join(scratch, "config")
    os.makedirs(os.path.join(config, "codrovan"))
    driver = Driver(XDG_CONFIG_HOME=config)
    driver.env["QT_QPA_PLATFORM"] = "xcb"

    def run(*args, check=True):
        return driver.run(*args, check=check)

    def wait_until(what, found):
        return scriptsupport.wait_until(program, what, found, HANG_GUARD_SECONDS)

    def send(command):
        return run(ddeexec, "codrovan", "mainwindow", command, check=False).returncode == 0

    shot = os.path.join(scratch, "shot.png")

    def grab():
        run("import", "-window", "root", shot)
        return Image.open(shot).convert("RGB")

    def settled():
        before = grab()
        time.sleep(1.0)
        after = grab()
        return after if ImageChops.difference(before, after).getbbox() is None else None

    program = subprocess.Popen([dazavaz, project], env=driver.env, stdout=subprocess.DEVNULL)
    try:
        driver.answer_file_selection(program, HANG_GUARD_SECONDS)
        window = wait_until(f"the caption {CAPTION!r}", lambda: driver.wait_for(re.escape(CAPTION), 1))
        left, top, width, height = driver.geometry(window)
        wait_until("the move to Ledger accepted", lambda: send("move P modLong.Ledger"))
        # The pointer over the code view, right of the project tree.
        px, py = left + width * 2 // 3, top + height * 2 // 5
        run("xdotool", "mousemove", str(px), str(py))
        top_of_ledger = wait_until("a settled screen", settled)
        for _ in range(12):
            run("xdotool", "click", "5")
            time.sleep(0.2)
        ledger = wait_until("a settled screen after scrolling", settled)
        code = ImageChops.difference(top_of_ledger, ledger).getbbox()
        if not code or code[3] - code[1] < 100:
            sys.exit(f"the wheel did not scroll the code view (changed box {code})")
        ledger.save(output + "-left.png")
        if not send("move P modShort.Main"):
            sys.exit("the move to Main was refused")
        main_view = wait_until("a settled screen on Main", settled)
        if ImageChops.difference(ledger.crop(code), main_view.crop(code)).getbbox() is None:
            sys.exit("the code view did not change for Main")
        failures = []

        def expect_ledger(step):
            now = wait_until(f"a settled screen after {step}", settled)
            changed = ImageChops.difference(ledger.crop(code), now.crop(code)).getbbox()
            if changed is not None:
                failures.append(f"after {step} the code view differs from the rows left (box {changed})")
            return now

        run("xdotool", "key", "alt+Left")
        back = expect_ledger("Back")
        back.save(output + "-back.png")
        run("xdotool", "key", "alt+Right")
        forward = wait_until("a settled screen after Forward", settled)
        if ImageChops.difference(main_view.crop(code), forward.crop(code)).getbbox() is not None:
            failures.append("Forward did not return to Main")
        run("xdotool", "key", "alt+Left")
        expect_ledger("Forward and Back")
        # The file dialogs start in the project directory, which follows the project opened on the
        # command line.
        settings = open(os.path.join(config, "codrovan", "settings.ini"), encoding="utf-8").read()
        folder = os.path.dirname(os.path.abspath(project))
        stored = re.search(r"^DazavazDirectory=(.*)$", settings, re.M)
        if not stored or stored.group(1).rstrip("/") != folder:
            failures.append(f"the project directory is {stored.group(1) if stored else None!r}, not {folder}")
        print(f"code view {code}; screens {output}-left.png and {output}-back.png")
        scriptsupport.end_run(program, failures)
    finally:
        scriptsupport.stop(program, scratch)


if __name__ == "__main__":
    main()
