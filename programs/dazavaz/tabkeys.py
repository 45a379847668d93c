#!/usr/bin/python3
"""The access keys of a dialog's tab strip through the real program on a virtual display (run under
xvfb-run -a -s "-screen 0 1280x800x24"): after the analysis of FIXTURES/Inventory/Inventory.vbg,
F8 opens Namewarden, Alt+A adds a standard (Enter takes the first defaults), and in "Standard
configuration" Alt+I shows the "&Ignore" page and Alt+O the "M&odules" page: each key changes the
page shown, and a key that no tab and no control has changes nothing.

usage: tabkeys.py DAZAVAZ FIXTURES OUTPUT_PREFIX

Without a window manager the keyboard goes to the window under the pointer. The dialog is kept as
OUTPUT_PREFIX-<page>.png after each key. Nothing here measures time; the waits only keep a
hanging program from holding the test run forever.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
import scriptsupport  # noqa: E402

HANG_GUARD_SECONDS = 300


run = scriptsupport.run
window_named = scriptsupport.window_named


def wait_for(program, pattern, seconds=HANG_GUARD_SECONDS):
    return scriptsupport.wait_until(program, f"a window {pattern!r}", lambda: window_named(pattern), seconds)


geometry = scriptsupport.geometry


def point_at(window):
    x, y, _, _ = geometry(window)
    run("xdotool", "mousemove", str(x + 20), str(y + 20))
    time.sleep(0.8)


def key(name):
    run("xdotool", "key", name)
    time.sleep(1.2)


def picture(window, path):
    """The window's pixels as rows of RGB bytes (a binary PPM from ImageMagick's import)."""
    data = run("import", "-window", window, "ppm:-", text=False).stdout
    fields = data.split(maxsplit=4)
    if fields[0] != b"P6":
        sys.exit("import gave no PPM picture")
    width, height = int(fields[1]), int(fields[2])
    pixels = fields[4]
    run("import", "-window", window, path, check=False)
    return [pixels[row * width * 3:(row + 1) * width * 3] for row in range(height)]


def main():
    dazavaz, fixtures, prefix = sys.argv[1:4]
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", ASAN_OPTIONS="detect_leaks=0")
    program = subprocess.Popen([dazavaz, os.path.join(fixtures, "Inventory", "Inventory.vbg")], env=env)
    failures = []
    try:
        point_at(wait_for(program, "^Select files to analyze"))
        key("Return")
        main_window = wait_for(program, r"^Codrovan v[0-9.]+ - Inventory$")
        time.sleep(3.0)
        point_at(main_window)
        run("xdotool", "windowfocus", main_window, check=False)
        key("F8")
        point_at(wait_for(program, "^Namewarden$"))
        key("alt+a")
        point_at(wait_for(program, "^Select appropriate default settings$"))
        key("Return")
        dialog = wait_for(program, "Standard configuration$")
        point_at(dialog)
        shots = {"scopes": picture(dialog, f"{prefix}-scopes.png")}
        for letter, page in (("i", "ignore"), ("o", "modules"), ("z", "still-modules")):
            key(f"alt+{letter}")
            shots[page] = picture(dialog, f"{prefix}-{page}.png")
        differing = lambda a, b: sum(x != y for x, y in zip(shots[a], shots[b]))
        for before, after in (("scopes", "ignore"), ("ignore", "modules")):
            rows = differing(before, after)
            print(f"{before} -> {after}: {rows} rows differ")
            if rows == 0:
                failures.append(f"Alt key of {after!r} changed nothing after {before!r}")
        if differing("modules", "still-modules"):
            failures.append("Alt+Z, no access key of the dialog, changed the picture")
        if program.poll() is not None:
            failures.append(f"dazavaz ended ({program.returncode})")
        if failures:
            sys.exit("; ".join(failures))
    finally:
        if program.poll() is None:
            program.terminate()
            program.wait()


if __name__ == "__main__":
    main()
