#!/usr/bin/python3
"""Printing on a machine without printers through the real program, under a virtual X display
(xvfb-run -a): analyse the ThingLib fixture, open Print code (Ctrl+P), whose title says no printer
is set up in CUPS, print, and take the PDF file the print dialog then offers: the code lands in it.

Arguments: the dazavaz program, the Lib.vbp fixture, a folder for the screenshots and the file."""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
from scriptsupport import Driver  # noqa: E402

program, project, out = sys.argv[1:4]
home = os.path.join(out, "noprinter-home")
shutil.rmtree(home, ignore_errors=True)
os.makedirs(home)
pdf = os.path.join(home, "print.pdf")
# No CUPS server answers: the program sees a machine without printers.
driver = Driver(HOME=home, CUPS_SERVER="/nonexistent/cups.sock")
env = driver.env
xdotool = driver.xdotool
wait_for = driver.wait_for


def shot(window, name):
    path = os.path.join(out, name)
    subprocess.run(["import", "-window", window, path], env=env)
    return path


proc = subprocess.Popen([program, project], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    main = driver.analysed_window("Codrovan.* - Lib", 30, settle=0)
    assert main, "no analysed main window"
    time.sleep(2)
    xdotool("windowfocus", main)
    xdotool("mousemove", "--window", main, "600", "200", "click", "1")
    xdotool("key", "ctrl+p")
    # Print code's Print (its default button), then the print dialog's.
    for title, picture in (("Print code - no printer set up in CUPS", "noprinter-printcode.png"),
                           ("Print - no printer set up in CUPS: print to a PDF file", "noprinter-print.png")):
        window = wait_for(title, 15)
        if not window:
            shot("root", "noprinter-screen.png")
        assert window, f"no window {title!r}"
        time.sleep(1)
        shot(window, picture)
        xdotool("windowfocus", window)
        xdotool("key", "Return")
    end = time.time() + 30
    while time.time() < end and not (os.path.exists(pdf) and os.path.getsize(pdf) > 0):
        time.sleep(0.5)
    time.sleep(2)
    shot("root", "noprinter-screen.png")
    assert os.path.exists(pdf), "no PDF file written"
    text = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True).stdout
    assert "Attribute VB_Name" in text or "Sub " in text or "Function " in text, f"no code in the PDF: {text[:300]!r}"
    print("printed to", pdf, len(text), "characters of text")
finally:
    proc.kill()
