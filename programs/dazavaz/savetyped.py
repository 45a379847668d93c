#!/usr/bin/python3
"""The extension typed in a save dialog decides the file's type, through the real program under a
virtual X display (xvfb-run -a -s "-screen 0 1280x800x24"), on a copy of Inventory:

1. Options > Report options > "Save next report as...": "x.pdf" typed under the HTML filter the
   dialog offers; the Summary report that follows is x.pdf in the project's folder, a PDF file
   (its first bytes "%PDF-"), and the viewer (xdg-open, a stand-in first on PATH that writes down
   what it was given) gets that file. The device was switched to PDF, not left on HTML.
2. Enterprise Diagrams (Ctrl+F7), ">>" to add every item, its Save button: "x.png" typed is a PNG file (its signature).
3. With the device back on the screen (Options > Report options > Display report), the Summary
   report's window, Ctrl+S: the bare name "bare" becomes bare.rtf, a Rich Text file ("{\\rtf").

The screens after each step are kept as OUTPUT-pdf.png, OUTPUT-diagrams.png, OUTPUT-window.png.

usage: savetyped.py DAZAVAZ FIXTURES OUTPUT-PREFIX

Without a window manager the keyboard goes to the window under the pointer, or to the one given
the focus; the main window, given the focus, opens its menus on Alt and their letters.
Nothing here measures time; the long wait only keeps a hanging program from holding the test run.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from filereport import run, wait_until
import scriptsupport  # noqa: E402
from scriptsupport import Driver  # noqa: E402

CAPTION = "Codrovan v10.3 - Inventory"


def head(path, count):
    with open(path, "rb") as data:
        return data.read(count)


def main():
    dazavaz, fixtures, output = sys.argv[1:4]
    scratch = tempfile.mkdtemp(prefix="dazavaz-savetyped-")
    config = os.path.join(scratch, "config")
    tools = os.path.join(scratch, "bin")
    opened = os.path.join(scratch, "opened.txt")
    project = os.path.join(scratch, "Inventory")
    shutil.copytree(os.path.join(fixtures, "Inventory"), project)
    for folder in (os.path.join(config, "codrovan"), tools):
        os.makedirs(folder)
    scriptsupport.opener_stand_in(tools, opened)
    driver = Driver(XDG_CONFIG_HOME=config, PATH=tools + os.pathsep + os.environ.get("PATH", ""))
    driver.env["QT_QPA_PLATFORM"] = "xcb"
    program = subprocess.Popen([dazavaz, os.path.join(project, "Inventory.vbg")], env=driver.env,
                               stdout=subprocess.DEVNULL)
    failures = []

    def key(*keys):
        for k in keys:
            run(driver, "xdotool", "key", k)
            time.sleep(0.5)

    def answer(title, name):
        """Types NAME into the save dialog TITLE and saves."""
        dialog = wait_until(program, f"the dialog {title!r}", lambda: driver.wait_for(re.escape(title), 1))
        dx, dy, dw, _ = driver.geometry(dialog)
        run(driver, "xdotool", "mousemove", str(dx + dw // 2), str(dy + 10))
        run(driver, "xdotool", "windowfocus", "--sync", dialog, check=False)
        time.sleep(1.0)
        # The name field has the focus: select what it proposes and type over it.
        key("ctrl+a")
        run(driver, "xdotool", "type", "--delay", "50", name)
        time.sleep(0.5)
        key("Return")
        wait_until(program, f"the dialog {title!r} closed", lambda: not run(
            driver, "xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$", check=False).stdout.split())

    def written(path, what):
        return wait_until(program, what, lambda: os.path.isfile(path) and os.path.getsize(path) > 0)

    try:
        select = wait_until(program, "the file selection",
                            lambda: driver.wait_for("Select files to analyze.*", 1, exact=False))
        sx, sy, _, _ = driver.geometry(select)
        run(driver, "xdotool", "mousemove", str(sx + 20), str(sy + 20))
        time.sleep(1.0)
        key("Return")
        window = wait_until(program, f"the caption {CAPTION!r}", lambda: driver.wait_for(re.escape(CAPTION), 1))
        left, top, width, height = driver.geometry(window)
        park = (str(left + width // 2), str(top + height // 2))
        time.sleep(3.0)

        def menu(letter):
            """Drops the main window's menu of the Alt+LETTER."""
            run(driver, "xdotool", "mousemove", *park)
            run(driver, "xdotool", "windowfocus", "--sync", window, check=False)
            time.sleep(1.0)
            key(f"alt+{letter}")

        def summary_report():
            # The Report menu's last item is "&Summary report".
            menu("r")
            key("Up", "Return")

        # 1. Options > Report options > Save next report as...
        menu("o")
        key("r", "s")
        answer("Save report as", "x.pdf")
        summary_report()
        pdf = os.path.join(project, "x.pdf")
        written(pdf, "x.pdf")
        wait_until(program, "the viewer asked", lambda: os.path.exists(opened))
        time.sleep(1.0)
        run(driver, "import", "-window", "root", output + "-pdf.png")
        if head(pdf, 5) != b"%PDF-":
            failures.append(f"x.pdf begins {head(pdf, 16)!r}, not %PDF-")
        asked = open(opened, encoding="utf-8").read().split("\n")[0]
        if asked != pdf:
            failures.append(f"the viewer was asked to open {asked!r}, not {pdf}")

        # 2. Enterprise Diagrams, its Save... button (Alt+S).
        run(driver, "xdotool", "mousemove", *park)
        run(driver, "xdotool", "windowfocus", "--sync", window, check=False)
        time.sleep(0.5)
        key("ctrl+F7")
        diagrams = wait_until(program, "Enterprise Diagrams",
                              lambda: driver.wait_for("Enterprise Diagrams.*", 1, exact=False))
        gx, gy, gw, gh = driver.geometry(diagrams)
        run(driver, "xdotool", "mousemove", str(gx + gw // 2), str(gy + gh // 2))
        run(driver, "xdotool", "windowfocus", "--sync", diagrams, check=False)
        time.sleep(2.0)
        # Save is greyed until the diagram has items: ">>" (at 3480, 2160 twips) adds them all.
        run(driver, "xdotool", "mousemove", str(gx + 246), str(gy + 156), "click", "1")
        time.sleep(2.0)
        run(driver, "xdotool", "mousemove", str(gx + gw // 2), str(gy + gh // 2))
        time.sleep(0.5)
        key("alt+s")
        answer("Save chart as", "x.png")
        png = os.path.join(project, "x.png")
        written(png, "x.png")
        time.sleep(1.0)
        run(driver, "import", "-window", "root", output + "-diagrams.png")
        if head(png, 8) != b"\x89PNG\r\n\x1a\n":
            failures.append(f"x.png begins {head(png, 8)!r}, not the PNG signature")
        if shutil.which("pngcheck") and run(driver, "pngcheck", png, check=False).returncode != 0:
            failures.append("pngcheck refuses x.png")
        key("Escape")
        time.sleep(1.0)

        # 3. The screen device, the Summary report's window, Ctrl+S with a bare name.
        menu("o")
        key("r", "d")
        summary_report()
        report = wait_until(program, "the report window", lambda: driver.wait_for("Summary.*", 1, exact=False))
        rx, ry, rw, rh = driver.geometry(report)
        run(driver, "xdotool", "mousemove", str(rx + rw // 2), str(ry + rh // 2))
        run(driver, "xdotool", "windowfocus", "--sync", report, check=False)
        time.sleep(1.0)
        key("ctrl+s")
        answer("Save as... (Ctrl+S)", "bare")
        rtf = os.path.join(project, "bare.rtf")
        written(rtf, "bare.rtf")
        time.sleep(1.0)
        run(driver, "import", "-window", "root", output + "-window.png")
        if head(rtf, 5) != b"{\\rtf":
            failures.append(f"bare.rtf begins {head(rtf, 16)!r}, not {{\\rtf")
        if os.path.exists(os.path.join(project, "bare")):
            failures.append("a file 'bare' without its extension was written")
        print(f"files {pdf}, {png}, {rtf}; screens {output}-*.png")
        if program.poll() is not None:
            failures.append(f"dazavaz ended ({program.returncode})")
        if failures:
            sys.exit("; ".join(failures))
    finally:
        if program.poll() is None:
            program.terminate()
            program.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
