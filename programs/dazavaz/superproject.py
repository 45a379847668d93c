#!/usr/bin/python3
"""The super project window through the real program, under a virtual X display (xvfb-run -a):
"dazavaz x.sup" with a definition of the data files of the two fixture projects A and B shows the
about box first, then the window "Super Codrovan x.sup" with both projects; x.sup is the newest of
the window's recent files ("Super project files"), and Escape closes the window.

Arguments: the dazavaz program, the folder of the fixture data files (A.sud, B.sud), a folder for
the screenshot."""
import os
import subprocess
import sys
import tempfile
import time

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
from scriptsupport import Driver  # noqa: E402

program, data, out = sys.argv[1:4]
work = tempfile.mkdtemp(prefix="superproject-")
config = os.path.join(work, "config")
os.makedirs(config)
driver = Driver(XDG_CONFIG_HOME=config)
env = driver.env
definition = os.path.join(work, "x.sup")
with open(definition, "wb") as f:
    for name in ("A.sud", "B.sud"):
        f.write((os.path.join(os.path.abspath(data), name) + "\r\n").encode("cp1252"))


xdotool = driver.xdotool


def wait_for(name, seconds=30):
    return driver.wait_for(name, seconds, exact=False)


proc = subprocess.Popen([program, definition], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    assert wait_for("Codrovan"), "no window"
    # The window's first loading shows the add-in about box, modal, before the window.
    time.sleep(4)
    assert not xdotool("search", "--name", "Super Codrovan x.sup"), "super project window before its about box"
    # The box is a titled dialog a window manager frames and keeps above its owner.
    assert xdotool("search", "--name", "^About Super Codrovan$"), "no titled about box"
    xdotool("key", "Return")
    window = wait_for("Super Codrovan x.sup", 20)
    assert window, "no super project window"
    time.sleep(2)
    shot = os.path.join(out, "superproject-program.png")
    subprocess.run(["import", "-window", window, shot], check=True, env=env)
    image = Image.open(shot).convert("L")
    width, height = image.size
    dark = sum(1 for y in range(0, height, 2) for x in range(0, width, 2) if image.getpixel((x, y)) < 100)
    assert dark > 200, f"window blank ({dark} dark points)"
    settings = open(os.path.join(config, "codrovan", "settings.ini"), encoding="utf-8").read()
    section = settings[settings.index("[Super project files]"):]
    assert "File1=" + definition in section.split("\n[")[0], section
    # Escape closes the window while nothing loads; the main window stays.
    xdotool("windowactivate", "--sync", window)
    xdotool("key", "Escape")
    end = time.time() + 10
    while time.time() < end and xdotool("search", "--name", "Super Codrovan x.sup"):
        time.sleep(0.5)
    assert not xdotool("search", "--name", "Super Codrovan x.sup"), "Escape left the window open"
    assert proc.poll() is None, "the program ended with the window"
    print("super project window shown with", dark, "dark points; x.sup first of the recent files")
finally:
    proc.kill()
    proc.wait()
