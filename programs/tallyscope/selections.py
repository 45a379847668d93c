#!/usr/bin/python3
"""The viewer's Options and Help menus reach the selection editor and the about box: run on an X
server of its own (xvfb-run), the program maps its window, with the about box over it since
there is no database, which Enter closes; Alt+O, S opens "Select metrics to view",
whose Esc closes it and leaves the starter selection stored as current in Tallyscope's settings
($XDG_CONFIG_HOME/tallyscope/settings.ini); Alt+H, A opens the about box, whose orange band shows on
the screen until Enter closes it. The pictures are kept in TMPDIR (selections.png, about.png).
Nothing here measures time; the long waits only keep a hanging program from holding the run.

usage: xvfb-run -a selections.py TALLYSCOPE
"""
import os
import signal
import subprocess
import sys
import time

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
import scriptsupport  # noqa: E402

HANG_GUARD_SECONDS = 120
program = sys.argv[1]
tmp = os.environ.get("TMPDIR", "/tmp")
settings = os.path.join(os.environ["XDG_CONFIG_HOME"], "tallyscope", "settings.ini")
failures = []


def until(condition):
    deadline = time.monotonic() + HANG_GUARD_SECONDS
    while time.monotonic() < deadline:
        found = condition()
        if found:
            return found
        time.sleep(0.2)
    return None


def window_named(pattern):
    return scriptsupport.window_named(pattern, succeeded=True)


def keys(window, *sequence):
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
    for key in sequence:
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=False)
        time.sleep(0.3)


def band_pixels(path):
    """Pixels of the about box's band colour, RGB 255, 174, 94."""
    try:
        picture = Image.open(path).convert("RGB")
    except OSError:
        return 0
    return sum(1 for pixel in picture.getdata() if pixel == (255, 174, 94))


def screen(path):
    subprocess.run(["import", "-window", "root", path], check=False)
    return band_pixels(path)


env = dict(os.environ, QT_QPA_PLATFORM="xcb")
started = subprocess.Popen([program], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
try:
    main = until(lambda: started.poll() is None and window_named("^Tallyscope.* v4\\.2$"))
    if main is None:
        failures.append(f"no main window (exit {started.poll()})")
    else:
        # Without any database the about box comes up at the start, telling where to find them.
        about = os.path.join(tmp, "about-at-start.png")
        if not until(lambda: screen(about) >= 2000):
            failures.append("no about box at the start without databases")
        subprocess.run(["xdotool", "key", "Return"], check=False)
        until(lambda: screen(os.path.join(tmp, "started.png")) == 0)
        keys(main, "alt+o", "s")
        editor = until(lambda: window_named("^Select metrics to view$"))
        if editor is None:
            failures.append("Options, Selections opened no selection editor")
        else:
            subprocess.run(["import", "-window", editor, os.path.join(tmp, "selections.png")], check=False)
            keys(editor, "Escape")
            if not until(lambda: window_named("^Select metrics to view$") is None):
                failures.append("Esc left the selection editor open")
            stored = open(settings, encoding="utf-8", errors="replace").read() if os.path.exists(settings) else ""
            if "CurrentSelection=-11" not in stored.replace(" ", ""):
                failures.append(f"the starter selection is not stored as current: {stored!r}")
        keys(main, "alt+h", "a")
        about = os.path.join(tmp, "about.png")
        shown = until(lambda: screen(about) >= 2000)
        if not shown:
            failures.append(f"Help, About showed no about box ({band_pixels(about)} band pixels)")
        else:
            subprocess.run(["xdotool", "key", "Return"], check=False)
            if not until(lambda: screen(os.path.join(tmp, "closed.png")) == 0):
                failures.append("Enter left the about box open")
finally:
    if started.poll() is None:
        started.send_signal(signal.SIGTERM)
    started.wait()
if failures:
    print("\n".join(failures))
    sys.exit(1)
print("the viewer's menus opened the selection editor and the about box")
