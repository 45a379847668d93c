#!/usr/bin/python3
"""The database named on the command line stays the shown one through the program, on an X server
of its own (xvfb-run): the probe saves the databases of the Inventory group and of the Ledger
solution into one folder, the viewer opens Ledger's (the viewer lists every database of the folder),
and the status bar, which names the current project and file, reads the same after the tabs of
every analysis (Ctrl+Shift+Tab back to the first page) and of the files were chosen as before
(the first page lists Inventory's database on its first line, which a first click made current).
The pictures are kept in TMPDIR as tallyscope-namedfile*.png. Nothing here measures time; the long
wait only keeps a hanging program from holding the run.

usage: xvfb-run -a namedfile.py TALLYSCOPE PROBE FIXTURES
"""
import os
import signal
import subprocess
import sys
import time

from PIL import Image, ImageChops

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
import scriptsupport  # noqa: E402

HANG_GUARD_SECONDS = 300
program, probe, fixtures = sys.argv[1], sys.argv[2], sys.argv[3]
tmp = os.environ.get("TMPDIR", "/tmp")
folder = os.path.join(tmp, "saved-two")
os.makedirs(folder, exist_ok=True)
for name, project in (("Inventory", os.path.join("Inventory", "Inventory.vbg")),
                      ("Ledger", os.path.join("Ledger", "Ledger.sln"))):
    subprocess.run([probe, "--save-mtx", os.path.join(folder, name + ".mtx"), os.path.join(fixtures, project)],
                   check=True, stdout=subprocess.DEVNULL)
config = os.path.join(tmp, "config-two")
os.makedirs(config, exist_ok=True)
failures = []


def key(window, *keys):
    # Without a window manager the window takes the keyboard focus only when given it.
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False, stderr=subprocess.DEVNULL)
    for k in keys:
        subprocess.run(["xdotool", "key", k], check=False, stderr=subprocess.DEVNULL)
        time.sleep(0.7)


def status_bar(window, name):
    path = os.path.join(tmp, name)
    subprocess.run(["import", "-window", window, path], check=False)
    image = Image.open(path).convert("RGB")
    width, height = image.size
    return image.crop((0, height - 22, width // 2, height))


env = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=config)
started = subprocess.Popen([program, os.path.join(folder, "Ledger.mtx")], env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
try:
    deadline = time.monotonic() + HANG_GUARD_SECONDS
    window = scriptsupport.window_before(started, "^Tallyscope Viewer v4\\.2$", deadline, succeeded=True)
    if window is None:
        failures.append(f"no main window (exit {started.poll()})")
    else:
        time.sleep(2)
        opened = status_bar(window, "tallyscope-namedfile-opened.png")
        key(window, "ctrl+shift+Tab", "ctrl+shift+Tab")
        first = status_bar(window, "tallyscope-namedfile-first-page.png")
        key(window, "ctrl+Tab", "ctrl+Tab", "ctrl+Tab")
        files = status_bar(window, "tallyscope-namedfile-files.png")
        for page, shown in (("the first page", first), ("the files' page", files)):
            if ImageChops.difference(opened, shown).getbbox() is not None:
                failures.append(f"the status bar names another database on {page}")
        if started.poll() is not None:
            failures.append(f"the program ended early (exit {started.poll()})")
finally:
    if started.poll() is None:
        started.send_signal(signal.SIGTERM)
    started.wait()
if failures:
    print("\n".join(failures))
    sys.exit(1)
print("the viewer kept Ledger's database through the tabs, pictures in", tmp)
