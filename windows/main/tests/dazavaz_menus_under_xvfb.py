#!/usr/bin/python3
"""Opens the main window's File, View, Report and Options menus on Inventory on a virtual display and
keeps each as a picture, then writes the summary report from the Report menu and keeps its window
as a picture too (run under xvfb-run -a -s "-screen 0 1280x800x24").

usage: dazavaz_menus_under_xvfb.py DAZAVAZ FIXTURES OUTPUT_PREFIX

Once the analysis of FIXTURES/Inventory/Inventory.vbg has finished (the caption lists the project)
and the screen has settled, Alt with each menu's access letter drops the menu; the grab of the
screen then differs from the settled one in a box below the menu bar that is taller than a few
items, and the grab is kept as OUTPUT_PREFIX-<menu>.png. Without a window manager the window is
not active, so a click on the menu bar's "File" first drops the File menu and Right moves on to the
next menus (Edit, View, Report; Left from File to Options); Escape closes the menu again. The Report menu comes
last: the pointer on its first item opens the submenu "&Lists" beside it (kept in its picture),
and a click on its last item, "&Summary report", writes that report to the report window, whose
picture (the window is captioned with the report's title) is kept as OUTPUT_PREFIX-summary.png. Nothing here
measures time; the long wait only keeps a hanging program from holding the test run forever.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../testsupport/scripts"))
import scriptsupport  # noqa: E402

HANG_GUARD_SECONDS = 900
CAPTION = "Codrovan v10.3 - Inventory"
# Menu, the arrow presses from File (Right, or Left when negative), the least height in pixels its
# drop-down covers, and whether its first item's submenu is opened too. Options is reached leftwards
# (Help, Enterprise, Pro, Options): Right in the Report menu opens its first item's submenu.
MENUS = [("file", 0, 150, False), ("view", 2, 200, False), ("options", -4, 200, False), ("report", 3, 400, True)]


run = scriptsupport.run


def wait_until(program, what, found):
    return scriptsupport.wait_until(program, what, found, HANG_GUARD_SECONDS)


window_named = scriptsupport.window_named


geometry = scriptsupport.geometry


def grab(path):
    run("import", "-window", "root", path)
    return Image.open(path).convert("RGB")


def main():
    dazavaz, fixtures, prefix = sys.argv[1:4]
    scratch = tempfile.mkdtemp(prefix="dazavaz-menus-")
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    program = subprocess.Popen([dazavaz, os.path.join(fixtures, "Inventory", "Inventory.vbg")], env=env)
    try:
        select = wait_until(program, "the file selection", lambda: window_named("^Select files to analyze"))
        x, y, _, _ = geometry(select)
        # Without a window manager the keyboard goes to the window under the pointer.
        run("xdotool", "mousemove", str(x + 20), str(y + 20))
        time.sleep(1.0)
        run("xdotool", "key", "Return")
        wait_until(program, f"the caption {CAPTION!r}",
                   lambda: f'"{CAPTION}"' in run("xwininfo", "-root", "-tree").stdout)
        # The caption is set before the window is mapped again: on a slow machine a search for
        # visible windows may not find it yet.
        window = wait_until(program, "the main window listed as visible",
                            lambda: window_named(f"^{re.escape(CAPTION)}$"))
        left, top, width, height = geometry(window)
        # The pointer over the problem list, away from the menu bar and the buttons.
        run("xdotool", "mousemove", str(left + width // 2), str(top + height - 60))
        first = os.path.join(scratch, "first.png")
        settled_path = os.path.join(scratch, "settled.png")

        def settled():
            before = grab(first)
            time.sleep(1.0)
            after = grab(settled_path)
            return ImageChops.difference(before, after).getbbox() is None

        wait_until(program, "a settled screen", settled)
        base = Image.open(settled_path).convert("RGB")
        failures = []

        def drop(rights):
            run("xdotool", "mousemove", str(left + 18), str(top + 10), "click", "1")
            time.sleep(1.0)
            for _ in range(abs(rights)):
                run("xdotool", "key", "Right" if rights > 0 else "Left")
                time.sleep(0.5)

        for name, rights, least, submenu in MENUS:
            drop(rights)
            # The pointer leaves the menus so that it highlights no item.
            run("xdotool", "mousemove", str(left + width - 5), str(top + height - 5))
            time.sleep(1.0)
            path = f"{prefix}-{name}.png"
            shown = grab(path)
            box = ImageChops.difference(base, shown).getbbox()
            if submenu and box:
                # The pointer on the first item (below the menu bar) opens its submenu beside the menu.
                run("xdotool", "mousemove", str(box[0] + 40), str(box[1] + 34))
                time.sleep(1.5)
                shown = grab(path)
                inner = ImageChops.difference(base, shown).getbbox()
                print(f"{name} menu with its first submenu: changed box {inner}")
                if not inner or inner[2] - inner[0] < (box[2] - box[0]) + 100:
                    failures.append(f"{name} menu: no submenu beside it ({inner})")
            if not box or box[3] - box[1] < least:
                failures.append(f"{name} menu: changed box {box}")
            print(f"{name} menu: changed box {box}; picture {path}")
            if name == "report" and box:
                break
            run("xdotool", "key", "Escape")
            time.sleep(1.0)
            base = grab(settled_path)
        # The Report menu is still open: its last item, "&Summary report", clicked, writes the
        # report to the report window.
        run("xdotool", "mousemove", str(box[0] + 40), str(box[3] - 12), "click", "1")
        report = wait_until(program, "the summary report's window", lambda: window_named("^Summary report"))
        time.sleep(2.0)
        path = f"{prefix}-summary.png"
        rx, ry, rw, rh = geometry(report)
        shot = grab(path)
        inside = shot.crop((rx, ry, rx + rw, ry + rh))
        colours = len(set(inside.getdata()))
        print(f"summary report window {rw}x{rh} with {colours} colours; picture {path}")
        if colours < 3:
            failures.append(f"summary report window is blank ({colours} colours)")
        if failures:
            sys.exit("; ".join(failures))
        if program.poll() is not None:
            sys.exit(f"dazavaz ended ({program.returncode})")
    finally:
        scriptsupport.stop(program, scratch)


if __name__ == "__main__":
    main()
