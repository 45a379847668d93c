#!/usr/bin/python3
"""Keys and clicks of the main window through the real program, under a virtual X display
(xvfb-run -a -s "-screen 0 1280x900x24"), on a generated VB6 project of 600,000 lines (its analysis
lasts several seconds, so a key can come while it runs), analysed twice:

1. Ctrl+Break, pressed as soon as the file selection has closed, stops the analysis: the status bar
   says "Analysis not completed." and differs from the one of the second run, left to its end
   ("Ready!"). Screens OUTPUT-break.png and OUTPUT-complete.png.
2. After the complete run, a drag over the code view's first three lines and Ctrl+C put exactly
   those lines (the module as shown, without its Attribute lines) on the clipboard (xclip reads it).
   Screen OUTPUT-complete-copied.png.
3. A click on a link inside the module (MAX_MODBENCH1 in line 14) jumps to its declaration, and
   Back (Alt+Left) shows the code exactly as before the jump. Screens OUTPUT-complete-jumped.png and
   OUTPUT-complete-back.png.
4. A click inside Compute1 (no link) makes it the current procedure: the details panel's tab reads
   "Function Compute1" instead of the declarations (Ctrl+T would open its call tree). Screen
   OUTPUT-complete-current.png.
5. A right click on the tree's second module selects that node (the highlight moves to it) and shows
   a pop-up menu, which Escape closes. Screen OUTPUT-complete-popup.png (the menu names modBench10).

usage: windowkeys.py DAZAVAZ SOURCE_ROOT OUTPUT-PREFIX

X gives the key as the keysym Break (Ctrl+Pause). Without a window manager the keyboard goes to
the window that is given the focus. Nothing here measures time; the long wait only keeps a hanging
program from holding the test run forever.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops

from filereport import HANG_GUARD_SECONDS, run, wait_until
import scriptsupport  # noqa: E402
from scriptsupport import Driver  # noqa: E402

CAPTION = r"Codrovan v10\.3 - Bench"


def copy_code(driver, program, left, top):
    """Drags over the code view's first three lines and copies them with Ctrl+C: the clipboard."""
    run(driver, "xdotool", "mousemove", str(left + 346), str(top + 57), "mousedown", "1")
    time.sleep(0.3)
    run(driver, "xdotool", "mousemove", str(left + 700), str(top + 81))
    time.sleep(0.3)
    run(driver, "xdotool", "mouseup", "1")
    time.sleep(0.5)
    run(driver, "xdotool", "key", "ctrl+c")
    time.sleep(1.0)
    return run(driver, "xclip", "-o", "-selection", "clipboard", check=False).stdout


def analyse(dazavaz, project, config, output, press_break):
    driver = Driver(XDG_CONFIG_HOME=config)
    driver.env["QT_QPA_PLATFORM"] = "xcb"
    program = subprocess.Popen([dazavaz, project], env=driver.env, stdout=subprocess.DEVNULL)
    try:
        driver.answer_file_selection(program, HANG_GUARD_SECONDS)
        window = wait_until(program, "the main window", lambda: driver.wait_for(CAPTION, 1))
        if press_break:
            wait_until(program, "the selection closed",
                       lambda: not scriptsupport.window_named("^Select files to analyze", driver.env))
            run(driver, "xdotool", "windowfocus", "--sync", window, check=False)
            run(driver, "xdotool", "key", "ctrl+Break")
        left, top, width, height = driver.geometry(window)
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
        if not press_break:
            # Ctrl+C copies the code view's selection.
            copied = copy_code(driver, program, left, top)
            grab().save(output.replace(".png", "-copied.png"))
            with open(os.path.join(os.path.dirname(project), "modBench1.bas"), encoding="cp1252", newline="") as f:
                # The code view shows the module without its Attribute lines.
                first = "\n".join([line for line in f.read().split("\r\n") if not line.startswith("Attribute ")][:3])
            if copied.replace("\r\n", "\n").rstrip("\n") != first:
                sys.exit(f"Ctrl+C copied {copied!r}, not the selected lines {first!r}")
            # A click on a link inside the module (MAX_MODBENCH1 in line 14) jumps to its declaration;
            # Back (Alt+Left) returns to the whole module as it was shown.
            code = (left + 345, top + 177, left + 990, top + 330)
            run(driver, "xdotool", "mousemove", str(left + 500), str(top + 213), "click", "1")
            time.sleep(1.5)
            jumped = grab()
            jumped.save(output.replace(".png", "-jumped.png"))
            run(driver, "xdotool", "key", "alt+Left")
            time.sleep(1.5)
            back = grab()
            back.save(output.replace(".png", "-back.png"))
            if ImageChops.difference(jumped.crop(code), screen.crop(code)).getbbox() is None:
                sys.exit("the click on MAX_MODBENCH1 did not jump")
            if ImageChops.difference(back.crop(code), screen.crop(code)).getbbox() is not None:
                sys.exit("Back after a jump inside the module did not return to the code shown before")
            # A click inside Compute1 (on "Dim" in line 12, no link) makes it the current procedure:
            # the details panel's last tab names it instead of the module's declarations.
            tabs = (left + 300, top + 360, left + 700, top + 378)
            run(driver, "xdotool", "mousemove", str(left + 362), str(top + 189), "click", "1")
            time.sleep(1.5)
            current = grab()
            current.save(output.replace(".png", "-current.png"))
            if ImageChops.difference(current.crop(tabs), back.crop(tabs)).getbbox() is None:
                sys.exit("a click inside Compute1 did not make it the current procedure")
            # A right click on the tree's second module selects it and shows the pop-up of that node.
            # (The menu opens at the pointer: the row is probed left of it.)
            row, first_row = (left + 100, top + 187), (left + 100, top + 169)
            run(driver, "xdotool", "mousemove", str(left + 170), str(row[1]), "click", "3")
            time.sleep(1.5)
            menu = grab()
            menu.save(output.replace(".png", "-popup.png"))
            run(driver, "xdotool", "key", "Escape")
            time.sleep(1.0)
            closed = grab()
            # The highlight moves from the first module's row to the clicked one.
            if not (menu.getpixel(row) != screen.getpixel(row) and menu.getpixel(first_row) == screen.getpixel(row)):
                sys.exit("the right-clicked node is not the selected one")
            if ImageChops.difference(menu, closed).getbbox() is None:
                sys.exit("no pop-up menu showed after the right click")
        # The first status panel: the left third of the window's bottom line.
        return screen.crop((left, top + height - 22, left + width // 3, top + height))
    finally:
        if program.poll() is None:
            program.terminate()
            program.wait()


def main():
    dazavaz, source_root, output = sys.argv[1:4]
    scratch = tempfile.mkdtemp(prefix="dazavaz-windowkeys-")
    try:
        subprocess.run(["/usr/bin/python3", os.path.join(source_root, "tools", "generate-large-project.py"),
                        os.path.join(scratch, "big"), "600000"], check=True, stdout=subprocess.DEVNULL)
        project = os.path.join(scratch, "big", "Bench.vbp")
        stopped = analyse(dazavaz, project, os.path.join(scratch, "config1"), output + "-break.png", True)
        complete = analyse(dazavaz, project, os.path.join(scratch, "config2"), output + "-complete.png", False)
        if ImageChops.difference(stopped, complete).getbbox() is None:
            sys.exit("the status bar after Ctrl+Break reads as after a complete analysis")
        print(f"screens {output}-break.png, {output}-complete.png and -complete-copied, -jumped, -back, -current, -popup")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
