#!/usr/bin/python3
"""Archives an analysed project through the program, as a user does, on a virtual display (run
under xvfb-run).

usage: archive_under_xvfb.py DAZAVAZ FIXTURES [SCREENSHOT]

A copy of the Inventory group (FIXTURES/Inventory) is analysed; then File > "Ar&chive..." (Alt+F,
C) opens the archive window (a click on "File", as no window manager makes a window active), "&Zip..." (Alt+Z) asks for the archive's name, the name is typed and
Enter writes the zip. The archive must pass `unzip -t`, hold every project and code file of the
copy under a relative name (its folders, no root) with the same bytes, and the program must hand
the archive to the desktop (a stand-in xdg-open records it). The archive window is saved as a PNG
(default: in the temporary folder). Nothing here measures or compares time; the long wait only
keeps a hanging program from holding the test run forever.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../testsupport/scripts"))
import scriptsupport  # noqa: E402

HANG_GUARD_SECONDS = 900
CODE = (".vbp", ".vbg", ".frm", ".bas", ".cls", ".ctl")


run = scriptsupport.run


def wait_until(program, what, found):
    return scriptsupport.wait_until(program, what, found, HANG_GUARD_SECONDS)


def wait_for_window(program, name):
    return wait_until(program, f"window {name!r}", lambda: scriptsupport.window_named(name))


def geometry(window):
    values = {}
    for line in run("xdotool", "getwindowgeometry", "--shell", window).stdout.splitlines():
        key, _, value = line.partition("=")
        values[key] = int(value)
    return values


def point_at(window):
    # Without a window manager the keyboard goes to the window under the pointer.
    values = geometry(window)
    run("xdotool", "mousemove", str(values["X"] + values["WIDTH"] // 2), str(values["Y"] + 40))


def settle(program):
    # The window answers once it has drawn; a hanging or crashed program fails here.
    time.sleep(1.0)
    if program.poll() is not None:
        sys.exit(f"dazavaz ended ({program.returncode})")


def main():
    dazavaz, fixtures = sys.argv[1:3]
    scratch = tempfile.mkdtemp(prefix="archive-xvfb-")
    screenshot = sys.argv[3] if len(sys.argv) > 3 else os.path.join(tempfile.gettempdir(), "archive-xvfb.png")
    root = os.path.join(scratch, "Inventory")
    shutil.copytree(os.path.join(fixtures, "Inventory"), root)
    target = os.path.join(scratch, "out", "Inventory.zip")
    os.mkdir(os.path.dirname(target))
    # The program opens the written archive with xdg-open: a stand-in records what it was given.
    tools = os.path.join(scratch, "bin")
    opened = os.path.join(scratch, "opened.txt")
    os.mkdir(tools)
    with open(os.path.join(tools, "xdg-open"), "w") as f:
        f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{opened}"\n')
    os.chmod(os.path.join(tools, "xdg-open"), 0o755)

    env = dict(os.environ, QT_QPA_PLATFORM="xcb", PATH=tools + os.pathsep + os.environ["PATH"])
    program = subprocess.Popen([dazavaz, os.path.join(root, "Inventory.vbg")], env=env)
    try:
        select = wait_for_window(program, "^Select files to analyze")
        point_at(select)
        settle(program)
        run("xdotool", "key", "Return")

        main_window = wait_for_window(program, "^Codrovan v10\\.3 - ")
        settle(program)
        # Without a window manager no window is active, so Alt+F finds no menu bar: a click on
        # "File" opens the menu, which then takes the keys.
        box = geometry(main_window)
        run("xdotool", "mousemove", str(box["X"] + 18), str(box["Y"] + 10), "click", "1")
        settle(program)
        run("xdotool", "key", "c")
        archive = wait_for_window(program, "^Archive$")
        point_at(archive)
        settle(program)
        run("import", "-window", archive, screenshot)
        run("xdotool", "key", "alt+z")

        ask = wait_for_window(program, "^Archive to file$")
        point_at(ask)
        settle(program)
        # The file name box has the focus: replace what it holds with the archive's full name.
        run("xdotool", "key", "ctrl+a")
        run("xdotool", "type", "--delay", "20", target)
        settle(program)
        run("xdotool", "key", "Return")
        wait_until(program, "archive handed to xdg-open", lambda: os.path.exists(opened))
        if program.poll() is not None:
            sys.exit(f"dazavaz ended ({program.returncode})")
    finally:
        if program.poll() is None:
            program.terminate()
            program.wait()

    with open(opened) as f:
        handed = f.read().splitlines()
    if handed != [target]:
        sys.exit(f"xdg-open got {handed}, expected [{target!r}]")
    tested = run("unzip", "-t", target, check=False)
    if tested.returncode != 0:
        sys.exit(f"unzip -t failed:\n{tested.stdout}{tested.stderr}")
    # Names are relative to the folder of the analysed group: the archive unpacks as its tree.
    expected = sorted(os.path.relpath(os.path.join(folder, name), root)
                      for folder, _, names in os.walk(root) for name in names if name.lower().endswith(CODE))
    with zipfile.ZipFile(target) as archive_file:
        names = archive_file.namelist()
        for name in names:
            parts = name.split("/")
            if name.startswith("/") or "." in parts or ".." in parts or "\\" in name:
                sys.exit(f"stored name {name!r} is not relative")
            on_disk = os.path.join(root, name)
            if not os.path.isfile(on_disk):
                sys.exit(f"stored name {name!r} is no file of the project")
            with open(on_disk, "rb") as f:
                if archive_file.read(name) != f.read():
                    sys.exit(f"{name!r} differs from the project's file")
    missing = [name for name in expected if name not in names]
    if missing:
        sys.exit(f"the archive lacks {missing}; it holds {sorted(names)}")
    shown = sorted(names)
    print(f"archive holds {len(names)} files of the project: {shown}; screenshot {screenshot}")


if __name__ == "__main__":
    main()
