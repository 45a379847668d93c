#!/usr/bin/python3
"""Commands of the main window through the real program on a virtual display (run under xvfb-run
-a -s "-screen 0 1280x800x24"): after the analysis of FIXTURES/Inventory/Inventory.vbg, Report
menu items each open the report window captioned with their own report (not the summary that
every page item once wrote), and F8, Options > Hotkey..., Options > Font options..., Help > Legend,
Help > Tip of the day and F1 open what they name: the naming standard selector, the hot key dialog,
the font options, the legend, the tip window, and the help page (no help file beside a program of
the build tree, so its copy on the web site, which the xdg-open this script puts first on the PATH
records).

usage: dazavaz_commands_under_xvfb.py DAZAVAZ FIXTURES OUTPUT_PREFIX

Without a window manager the keyboard goes to the window under the pointer, and a click on the
menu bar's "File" drops the File menu, from which Right and Left reach the other menus; an access
letter then runs an item. The keys F8 and F1 go to the main window once it has the input focus.
Each window found is kept as OUTPUT_PREFIX-<name>.png. Nothing here
measures time; the waits only keep a hanging program from holding the test run forever.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../testsupport/scripts"))
import scriptsupport  # noqa: E402

HANG_GUARD_SECONDS = 300
CAPTION = "Codrovan v10.3 - Inventory"


run = scriptsupport.run


window_named = scriptsupport.window_named


def wait_for(program, pattern, seconds=HANG_GUARD_SECONDS):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        window = window_named(pattern)
        if window:
            return window
        if program.poll() is not None:
            sys.exit(f"dazavaz ended ({program.returncode}) before a window {pattern!r}")
        time.sleep(0.5)
    return None


geometry = scriptsupport.geometry


def main():
    dazavaz, fixtures, prefix = sys.argv[1:4]
    scratch = tempfile.mkdtemp(prefix="dazavaz-commands-")
    opened = os.path.join(scratch, "opened.txt")
    opener = os.path.join(scratch, "xdg-open")
    with open(opener, "w") as script:
        script.write(f"#!/bin/sh\necho \"$1\" >> '{opened}'\n")
    os.chmod(opener, 0o755)
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", ASAN_OPTIONS="detect_leaks=0",
               PATH=scratch + os.pathsep + os.environ.get("PATH", ""))
    program = subprocess.Popen([dazavaz, os.path.join(fixtures, "Inventory", "Inventory.vbg")], env=env)
    failures = []
    try:
        select = wait_for(program, "^Select files to analyze")
        if not select:
            sys.exit("no file selection")
        x, y, _, _ = geometry(select)
        run("xdotool", "mousemove", str(x + 20), str(y + 20))
        time.sleep(1.0)
        run("xdotool", "key", "Return")
        main_window = wait_for(program, f"^{re.escape(CAPTION)}$")
        if not main_window:
            sys.exit("no analysed main window")
        left, top, width, height = geometry(main_window)
        time.sleep(3.0)

        def over_main():
            run("xdotool", "mousemove", str(left + width // 2), str(top + height - 60))
            run("xdotool", "windowfocus", main_window, check=False)
            time.sleep(0.5)

        def menu(moves, *letters):
            run("xdotool", "mousemove", str(left + 18), str(top + 10), "click", "1")
            time.sleep(1.0)
            for _ in range(abs(moves)):
                run("xdotool", "key", "Right" if moves > 0 else "Left")
                time.sleep(0.4)
            for letter in letters:
                run("xdotool", "key", letter)
                time.sleep(0.6)

        def found(name, pattern, close=True):
            window = wait_for(program, pattern, 60)
            if not window:
                failures.append(f"{name}: no window {pattern!r}")
                run("import", "-window", "root", f"{prefix}-{name}-screen.png", check=False)
                return None
            time.sleep(1.0)
            run("import", "-window", window, f"{prefix}-{name}.png", check=False)
            print(f"{name}: window {run('xdotool', 'getwindowname', window).stdout.strip()!r}")
            if close:
                wx, wy, _, _ = geometry(window)
                run("xdotool", "mousemove", str(wx + 15), str(wy + 15))
                time.sleep(0.5)
                run("xdotool", "key", "Escape")
                time.sleep(1.0)
            return window

        # Report menu items (the fourth menu): each writes its own report to the report window,
        # which is moved aside so that the menu bar stays in reach.
        for name, letters, title in [("modulelist", ("l", "m"), "Module list"), ("forms", ("f",), "Form report"),
                                     ("quality", ("q",), "Design quality report"),
                                     ("summary", ("s",), "Summary report")]:
            menu(3, *letters)
            report = found(name, f"^{re.escape(title)}", close=False)
            if report:
                run("xdotool", "windowmove", report, "900", "650")
                time.sleep(1.0)
        # F8: the naming standard selector.
        over_main()
        run("xdotool", "key", "F8")
        found("namewarden", "^Namewarden$")
        # Options (four menus left of File): Hotkey... and Font options...
        menu(-4, "h")
        found("hotkey", "hotkey$")
        menu(-4, "f")
        found("fontoptions", "^Font options$")
        # Help (left of File): Legend and Tip of the day.
        menu(-1, "d")
        found("legend", "^Legend$", close=False)
        menu(-1, "t")
        found("tip", "^Tip of the day")
        # F1: the help page, here its copy on the web site.
        over_main()
        run("xdotool", "key", "F1")
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and not os.path.exists(opened):
            time.sleep(0.5)
        pages = open(opened).read() if os.path.exists(opened) else ""
        print(f"help opened: {pages.strip()!r}")
        if "www/index.html" not in pages:
            failures.append(f"F1 opened no help page ({pages!r})")
        if window_named("not built yet"):
            failures.append("a 'not built yet' message is shown")
        scriptsupport.end_run(program, failures)
    finally:
        scriptsupport.stop(program, scratch)


if __name__ == "__main__":
    main()
