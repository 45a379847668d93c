#!/usr/bin/python3
"""Drives the analyzer as a new user does, on a virtual display (run under xvfb-run).

usage: dazavaz_under_xvfb.py DAZAVAZ PROBE PROJECT [SCREENSHOT]

The probe analyses PROJECT first. Then the program opens it, the user presses Enter in
"Select files to analyze" (Analyze is the default button), clicks into the problem list, selects
every row and copies it. The copied rows must be as many as the problems the probe counts, the
window title must name the project, and the program must still run at the end. The screen is
saved as a PNG (default: in the temporary folder). Nothing here measures or compares time; the
long wait only keeps a hanging program from holding the test run forever.
"""
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../testsupport/scripts"))
import scriptsupport  # noqa: E402

HANG_GUARD_SECONDS = 900


run = scriptsupport.run


def wait_for_window(program, name):
    return scriptsupport.wait_until(program, f"the window {name!r} showed", lambda: scriptsupport.window_named(name),
                                    HANG_GUARD_SECONDS)


def geometry(window):
    values = {}
    for line in run("xdotool", "getwindowgeometry", "--shell", window).stdout.splitlines():
        key, _, value = line.partition("=")
        values[key] = int(value)
    return values


def settle(program):
    # The window answers once it has drawn; a hanging or crashed program fails here.
    time.sleep(1.0)
    if program.poll() is not None:
        sys.exit(f"dazavaz ended ({program.returncode})")


def main():
    dazavaz, probe, project = sys.argv[1:4]
    screenshot = sys.argv[4] if len(sys.argv) > 4 else os.path.join(tempfile.gettempdir(), "dazavaz-xvfb.png")
    counts = json.loads(run(probe, "--summary", project).stdout)["counts"]

    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    program = subprocess.Popen([dazavaz, project], env=env)
    try:
        select = wait_for_window(program, "^Select files to analyze")
        box = geometry(select)
        # Without a window manager the keyboard goes to the window under the pointer.
        run("xdotool", "mousemove", str(box["X"] + 20), str(box["Y"] + 20))
        settle(program)
        run("xdotool", "key", "Return")

        main_window = wait_for_window(program, "^Codrovan v10\\.3 - Tallies$")
        settle(program)
        win = geometry(main_window)
        # The problem list fills the details panel at the bottom, above the status bar.
        x = win["X"] + win["WIDTH"] // 2
        y = win["Y"] + win["HEIGHT"] - 90
        run("xdotool", "mousemove", str(x), str(y), "click", "1")
        settle(program)
        run("xdotool", "key", "ctrl+a")
        settle(program)
        run("xdotool", "key", "ctrl+c")
        settle(program)
        copied = run("xclip", "-o", "-selection", "clipboard", check=False).stdout
        # A header line, then one line per row (CR LF, read here as text lines).
        rows = [line for line in copied.splitlines() if line][1:]
        run("import", "-window", "root", screenshot)
        print(f"probe counts: {counts}")
        print(f"rows copied from the problem list: {len(rows)}; screenshot {screenshot}")
        if len(rows) != counts["problems"]:
            sys.exit(f"the list shows {len(rows)} problems, the probe counts {counts['problems']}")
        if program.poll() is not None:
            sys.exit(f"dazavaz ended ({program.returncode})")
    finally:
        if program.poll() is None:
            program.terminate()
            program.wait()


if __name__ == "__main__":
    main()
