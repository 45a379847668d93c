#!/usr/bin/python3
"""The small controls of the main window through the real program, under a virtual X display
(xvfb-run -a -s "-screen 0 1280x900x24"): analyse the Inventory group, rest the mouse on the first
toolbar button until its tooltip shows, rest it on a problem icon of the code view's margin until
the problems of its line show, click the icon and see its problems selected in the list, copy the
code as HTML and find text/html on the clipboard (xclip), then open Find with its toolbar button, type "form" and press Enter in
"Find what" (no click on Find) and check that the result list fills.

The tooltip is found as the part of the screen under the pointer that changed while the mouse
rested there (the code pane below the toolbar does not change by itself). Nothing here measures
time; the waits only give the program room and keep a hanging program from holding the run.

Arguments: the dazavaz program, the fixtures folder, a folder for the screenshots."""
import os
import subprocess
import sys
import time

from PIL import Image, ImageChops

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
from scriptsupport import Driver  # noqa: E402

program, fixtures, out = sys.argv[1:4]
driver = Driver()
env = driver.env
xdotool = driver.xdotool
wait_for = driver.wait_for


CRITICAL = (0xD0, 0x10, 0x10)


def is_selection(pixel):
    # The highlight of selected rows: a saturated blue.
    r, g, b = pixel
    return b > 150 and r < 120 and b - r > 80


def grab(name):
    path = os.path.join(out, name)
    subprocess.run(["import", "-window", "root", path], check=True, env=env)
    return Image.open(path).convert("RGB")


def changed_points(before, after, box):
    difference = ImageChops.difference(before.crop(box), after.crop(box)).convert("L")
    return sum(1 for value in difference.getdata() if value > 40)


def dark_points(image, box):
    left, top, right, bottom = box
    grey = image.convert("L")
    return sum(1 for y in range(top, bottom, 2) for x in range(left, right, 2) if grey.getpixel((x, y)) < 100)


project = os.path.join(fixtures, "Inventory", "Inventory.vbg")
proc = subprocess.Popen([program, project], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    select = wait_for("^Select files to analyze", 60, exact=False)
    assert select, "no file selection"
    time.sleep(2)
    xdotool("windowactivate", "--sync", select)
    xdotool("key", "Return")
    main = wait_for("Codrovan.* - Inventory", 120, exact=False)
    assert main, "no analysed main window"
    time.sleep(4)
    xdotool("windowactivate", "--sync", main)
    geometry = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell", main))
    left, top = int(geometry["X"]), int(geometry["Y"])

    # The pointer away from the toolbar, then resting on its first button.
    xdotool("mousemove", str(left + 600), str(top + 400))
    time.sleep(1)
    before = grab("smallcontrols-before-tooltip.png")
    x, y = left + 15, top + 35
    xdotool("mousemove", str(x), str(y))
    time.sleep(0.3)
    xdotool("mousemove", str(x + 1), str(y))
    time.sleep(2.5)
    after = grab("smallcontrols-tooltip.png")
    tooltip = changed_points(before, after, (x - 10, y + 12, x + 200, y + 60))
    assert tooltip > 150, f"no tooltip under the toolbar button ({tooltip} changed points)"
    print("toolbar tooltip:", tooltip, "changed points")

    # A problem icon of the code view's margin: its tooltip, then a click selects its problems in
    # the list below (the selection's highlight appears there).
    icon = None
    for iy in range(top + 50, top + 340):
        for ix in range(left + 280, left + 310):
            if after.getpixel((ix, iy)) == CRITICAL:
                icon = (ix, iy)
                break
        if icon:
            break
    assert icon, "no critical icon in the margin"
    xdotool("mousemove", str(left + 600), str(top + 200))
    time.sleep(1)
    plain = grab("smallcontrols-before-margin.png")
    xdotool("mousemove", str(icon[0]), str(icon[1]))
    time.sleep(0.3)
    xdotool("mousemove", str(icon[0] + 1), str(icon[1]))
    time.sleep(2.5)
    tipped = grab("smallcontrols-margin-tooltip.png")
    margin_tip = changed_points(plain, tipped, (icon[0] - 10, icon[1] + 12, icon[0] + 250, icon[1] + 60))
    assert margin_tip > 150, f"no tooltip over the margin icon ({margin_tip} changed points)"
    print("margin icon tooltip:", margin_tip, "changed points")
    list_box = (left + 40, top + 400, left + 770, top + 670)
    selected_before = sum(1 for p in plain.crop(list_box).getdata() if is_selection(p))
    xdotool("click", "1")
    time.sleep(2)
    clicked = grab("smallcontrols-margin-click.png")
    selected_after = sum(1 for p in clicked.crop(list_box).getdata() if is_selection(p))
    assert selected_after > selected_before + 500, \
        f"a click on the margin icon selected nothing ({selected_before} -> {selected_after} highlight points)"
    print("margin icon click:", selected_after - selected_before, "more highlight points in the list")

    # Copy as HTML (Shift+Ctrl+C in the code view) offers the code as HTML, not only as text.
    xdotool("mousemove", str(left + 600), str(icon[1] + 12), "click", "1")
    time.sleep(0.5)
    xdotool("windowfocus", "--sync", main)
    xdotool("key", "ctrl+shift+c")
    time.sleep(1)
    targets = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"], env=env,
                             capture_output=True, text=True, timeout=20).stdout.split()
    assert "text/html" in targets, f"Copy as HTML offered {targets}"
    page = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "text/html"], env=env,
                          capture_output=True, text=True, timeout=20).stdout
    assert "<body>" in page and "Option" in page, f"the HTML copy holds {page[:200]!r}"
    print("Copy as HTML offers", [t for t in targets if "/" in t])

    # Find: its toolbar button, the text, Enter in "Find what".
    xdotool("mousemove", "--window", main, "41", "35", "click", "1")
    window = wait_for("Find", 20)
    if not window:
        grab("smallcontrols-screen.png")
    assert window, "no Find window"
    time.sleep(1)
    xdotool("windowactivate", "--sync", window)
    xdotool("type", "form")
    time.sleep(0.5)
    shot = os.path.join(out, "smallcontrols-find-before-enter.png")
    subprocess.run(["import", "-window", window, shot], check=True, env=env)
    empty = Image.open(shot).convert("RGB")
    xdotool("key", "Return")
    time.sleep(3)
    shot = os.path.join(out, "smallcontrols-find.png")
    subprocess.run(["import", "-window", window, shot], check=True, env=env)
    found = Image.open(shot).convert("RGB")
    width, height = found.size
    band = (10, height // 3, width - 10, height * 3 // 4)
    gained = dark_points(found, band) - dark_points(empty, band)
    assert gained > 30, f"Enter in Find what did not fill the result list ({gained} dark points more)"
    print("Enter in Find what:", gained, "dark points more in the result list")
    grab("smallcontrols-screen.png")
finally:
    proc.kill()
