#!/usr/bin/python3
"""A report of the viewer goes where the user chooses, through the real program on an X server of
its own (xvfb-run): the probe saves Inventory's database into a folder, the viewer opens it, and
Report > "Metrics list" asks in "Save report as", which opens in the database's folder; the name
typed there ("mylist", given its extension) is the file written, nothing goes to the temporary
folder, and the desktop's opener (xdg-open, a stand-in first on PATH that writes down what it was
given) is asked to open exactly that file. The screens are kept in TMPDIR as
tallyscope-reportplaces-dialog.png and tallyscope-reportplaces-saved.png. Nothing here measures
time; the long wait only keeps a hanging program from holding the run.

usage: xvfb-run -a reportplaces.py TALLYSCOPE PROBE FIXTURES
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
import scriptsupport  # noqa: E402

HANG_GUARD_SECONDS = 300
program, probe, fixtures = sys.argv[1:4]
tmp = os.environ.get("TMPDIR", "/tmp")
scratch = tempfile.mkdtemp(prefix="tallyscope-reportplaces-", dir=tmp)
folder = os.path.join(scratch, "databases")
config = os.path.join(scratch, "config")
tools = os.path.join(scratch, "bin")
temp = os.path.join(scratch, "tmp")
opened = os.path.join(scratch, "opened.txt")
for made in (folder, config, tools, temp):
    os.makedirs(made)
database = os.path.join(folder, "Inventory.mtx")
subprocess.run([probe, "--save-mtx", database, os.path.join(fixtures, "Inventory", "Inventory.vbg")],
               check=True, stdout=subprocess.DEVNULL)
scriptsupport.opener_stand_in(tools, opened)
failures = []


def window_named(pattern):
    return scriptsupport.window_named(pattern, succeeded=True)


def wait_for(what, found):
    deadline = time.monotonic() + HANG_GUARD_SECONDS
    while started.poll() is None and time.monotonic() < deadline:
        value = found()
        if value:
            return value
        time.sleep(0.2)
    sys.exit(f"{what} never came (exit {started.poll()}); {failures}")


def key(window, *keys):
    # Without a window manager the window takes the keyboard focus only when given it.
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False, stderr=subprocess.DEVNULL)
    for k in keys:
        subprocess.run(["xdotool", "key", k], check=False, stderr=subprocess.DEVNULL)
        time.sleep(0.7)


env = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=config, TMPDIR=temp,
           PATH=tools + os.pathsep + os.environ.get("PATH", ""))
started = subprocess.Popen([program, database], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
try:
    window = wait_for("the main window", lambda: window_named("^Tallyscope Viewer v4\\.2$"))
    time.sleep(2)
    key(window, "alt+r", "m")
    dialog = wait_for("the Save report as dialog", lambda: window_named("^Save report as$"))
    time.sleep(1)
    subprocess.run(["import", "-window", "root", os.path.join(tmp, "tallyscope-reportplaces-dialog.png")],
                   check=False)
    # The name field has the focus with the proposed name: typing replaces it.
    key(dialog, "ctrl+a")
    subprocess.run(["xdotool", "type", "--delay", "50", "mylist"], check=False)
    time.sleep(0.5)
    key(dialog, "Return")
    wait_for("the opener asked to open the report",
             lambda: os.path.exists(opened) and open(opened, encoding="utf-8").read().strip())
    time.sleep(1)
    subprocess.run(["import", "-window", "root", os.path.join(tmp, "tallyscope-reportplaces-saved.png")],
                   check=False)
    written = os.path.join(folder, "mylist.html")
    if not os.path.exists(written):
        failures.append(f"no {written}; the database folder holds {sorted(os.listdir(folder))}")
    elif "<TITLE>Metrics list by Tallyscope Viewer" not in open(written, encoding="utf-8-sig").read():
        failures.append(f"{written} is not the metrics list")
    asked = open(opened, encoding="utf-8").read().split()
    if asked != [written]:
        failures.append(f"the opener was asked to open {asked}, not [{written!r}]")
    left = [os.path.join(d, f) for d, _, files in os.walk(temp) for f in files if f.endswith((".html", ".mht"))]
    if left:
        failures.append(f"reports in the temporary folder: {left}")
    if started.poll() is not None:
        failures.append(f"the program ended early (exit {started.poll()})")
finally:
    if started.poll() is None:
        started.send_signal(signal.SIGTERM)
    started.wait()
    shutil.rmtree(scratch, ignore_errors=True)
if failures:
    print("\n".join(failures))
    sys.exit(1)
print("the metrics list went where it was saved; pictures in", tmp)
