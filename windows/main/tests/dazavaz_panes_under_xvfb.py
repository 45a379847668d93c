#!/usr/bin/python3
"""Shows the main window on Inventory on a virtual display and reads its panes back from the screen
(run under xvfb-run -a -s "-screen 0 1280x800x24").

usage: dazavaz_panes_under_xvfb.py DAZAVAZ FIXTURES SCREENSHOT

The program opens FIXTURES/Inventory/Inventory.vbg; Enter in "Select files to analyze" starts the
analysis. Once `xwininfo -root -tree` lists the caption "Codrovan v10.3 - Inventory" and two grabs
of the screen a second apart are equal, the last grab is kept as SCREENSHOT and read with PIL: the
toolbar strip is light orange RGB(255, 224, 192) across the window, the project tree holds rows of
text, the code view shows links in RGB(0, 0, 128), the problem list shows severity icons and the
status bar holds no gauge. Nothing here measures or compares time; the long wait only keeps a
hanging program from holding the test run forever.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../testsupport/scripts"))
import scriptsupport  # noqa: E402

HANG_GUARD_SECONDS = 900
CAPTION = "Codrovan v10.3 - Inventory"
STRIP = (255, 224, 192)
LINK = (0, 0, 128)
# The severity icons: info, warning, critical and limitation.
SEVERITIES = [(0x1E, 0x64, 0xD2), (0xFF, 0xC4, 0x20), (0xD0, 0x10, 0x10), (0x80, 0x00, 0x20)]
GAUGE = (255, 174, 94)


run = scriptsupport.run


def wait_until(program, what, found):
    return scriptsupport.wait_until(program, what, found, HANG_GUARD_SECONDS)


window_named = scriptsupport.window_named


geometry = scriptsupport.geometry


def grab(path):
    run("import", "-window", "root", path)
    return Image.open(path).convert("RGB")


def count(image, box, colours):
    left, top, right, bottom = box
    region = image.crop((left, top, right, bottom))
    wanted = set(colours)
    return sum(1 for pixel in region.getdata() if pixel in wanted)


def main():
    dazavaz, fixtures, screenshot = sys.argv[1:4]
    scratch = tempfile.mkdtemp(prefix="dazavaz-panes-")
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
        # Moved out of the window, the pointer highlights no button.
        run("xdotool", "mousemove", "1279", "799")

        first = os.path.join(scratch, "first.png")
        second = os.path.join(scratch, "second.png")

        def settled():
            before = grab(first)
            time.sleep(1.0)
            after = grab(second)
            return ImageChops.difference(before, after).getbbox() is None

        wait_until(program, "a settled screen", settled)
        shutil.copyfile(second, screenshot)
        image = Image.open(screenshot).convert("RGB")
        window = window_named(f"^{re.escape(CAPTION)}$")
        if not window:
            sys.exit("the main window is not listed")
        left, top, width, height = geometry(window)
        right, bottom = left + width, top + height

        failures = []
        # The toolbar strip: a band of rows, each light orange over most of the window's width.
        strip_rows = [row for row in range(top, top + height // 4)
                      if count(image, (left, row, right, row + 1), [STRIP]) > width * 0.6]
        if len(strip_rows) < 10:
            failures.append(f"toolbar strip: {len(strip_rows)} light orange rows")
        strip_bottom = max(strip_rows, default=top) + 1
        upper = (strip_bottom + 4, strip_bottom + (bottom - strip_bottom) // 3)
        # The tree left of the vertical bar (design left 4200 twips, 280 pixels): rows of dark text.
        tree_box = (left + 6, upper[0], left + 270, upper[1])
        text_rows = set()
        region = image.crop(tree_box)
        for index, pixel in enumerate(region.getdata()):
            if max(pixel) < 90:
                text_rows.add(index // region.width // 8)
        if len(text_rows) < 3:
            failures.append(f"tree: text in {len(text_rows)} bands of rows")
        links = count(image, (left + 300, upper[0], right - 20, upper[1]), [LINK])
        if links < 10:
            failures.append(f"code view: {links} link pixels RGB(0, 0, 128)")
        lower = (top + height * 55 // 100, bottom - 30)
        icons = count(image, (left, lower[0], left + 200, lower[1]), SEVERITIES)
        if icons < 20:
            failures.append(f"problem list: {icons} severity icon pixels")
        gauge = count(image, (left, bottom - 26, right, bottom), [GAUGE])
        if gauge:
            failures.append(f"status bar: {gauge} gauge pixels")
        print(f"window {width}x{height} at {left},{top}; strip rows {len(strip_rows)}, tree text bands "
              f"{len(text_rows)}, link pixels {links}, severity pixels {icons}, gauge pixels {gauge}; "
              f"screenshot {screenshot}")
        if failures:
            sys.exit("; ".join(failures))
        if program.poll() is not None:
            sys.exit(f"dazavaz ended ({program.returncode})")
    finally:
        scriptsupport.stop(program, scratch)


if __name__ == "__main__":
    main()
