#!/usr/bin/python3
"""The exporter starts and ends: run on an X server of its own (xvfb-run), "plugvale /?" maps the
usage box titled "Plugvale command line options" and the program ends once Escape closes it; the
program named with a document and an output folder maps a window titled "Plugvale v3.0" whose
picture (kept in TMPDIR as plugvale.png) shows text in its upper half, where the document's path
stands; named with a workbook, an empty folder, /E and /Q it exports the workbook there and ends.
A copy of the program with a recording script named dazavaz beside it hands the exported project
file to the script for /A; after an export that fails, /A /Q runs no script. A batch run (an
action with /Q) shows no window: one that fails (a missing output folder or document, a FIFO, a
document that cannot be read, no display at all) ends at once with a non-zero exit status and
its reason on standard error. Started bare and shrunk, its window stays at its least size (kept as plugvale-least.png)
with the log's first text in its lower part. The leak checker is told of the buffer the desktop bus library keeps until the process
ends (the X platform opens the bus). Nothing here measures time; the long wait only keeps a hanging program from holding the run.

usage: xvfb-run -a starts.py PLUGVALE
"""
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import time

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
import scriptsupport  # noqa: E402

HANG_GUARD_SECONDS = 120
program = sys.argv[1]
failures = []
tmp = os.environ.get("TMPDIR", "/tmp")
env = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_DATA_HOME=os.path.join(tmp, "plugvale-data"),
           XDG_CONFIG_HOME=os.path.join(tmp, "plugvale-config"))
suppressions = os.path.join(tmp, "plugvale-leaks.txt")
with open(suppressions, "w") as f:
    f.write("leak:libdbus-1.so\n")
env["LSAN_OPTIONS"] = f"suppressions='{suppressions}':print_suppressions=0"


def wait_for_window(started, title):
    return scriptsupport.window_before(started, "^" + title + "$", time.monotonic() + HANG_GUARD_SECONDS,
                                       succeeded=True)


def ended_text(started):
    """The exit code and the last lines a program printed before it ended."""
    output = started.stdout.read().decode("utf-8", "replace") if started.stdout else ""
    tail = " | ".join(output.strip().splitlines()[-8:])
    return f"exit {started.poll()}" + (f": {tail}" if tail else "")


def upper_dark_pixels(path):
    """Dark pixels in the upper half of the picture, inside a margin of 4."""
    try:
        image = Image.open(path).convert("L")
    except OSError:
        return 0
    width, height = image.size
    return sum(1 for y in range(4, height // 2) for x in range(4, width - 4) if image.getpixel((x, y)) < 100)


def stop(started):
    if started.poll() is None:
        started.send_signal(signal.SIGTERM)
    started.wait()


# The usage box ends the program when it closes.
started = subprocess.Popen([program, "/A", "/?"], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
try:
    window = wait_for_window(started, "Plugvale command line options")
    if window is None:
        failures.append(f"/?: no usage box (exit {started.poll()})")
    else:
        subprocess.run(["import", "-window", window, os.path.join(tmp, "plugvale-usage.png")], check=False)
        subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "Escape"], check=False)
        try:
            if started.wait(timeout=HANG_GUARD_SECONDS) != 0:
                failures.append(f"/?: exit {started.returncode}")
        except subprocess.TimeoutExpired:
            failures.append("/?: the program did not end when its usage box closed")
finally:
    stop(started)

document = os.path.join(tmp, "My Files", "Book1.xls")
picture = os.path.join(tmp, "plugvale.png")
started = subprocess.Popen([program, document, os.path.join(tmp, "out dir")], env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
try:
    window = wait_for_window(started, "Plugvale v3.0")
    if window is None:
        output = started.stdout.read().decode(errors="replace") if started.poll() is not None else ""
        failures.append(f"no window 'Plugvale v3.0' (exit {started.poll()}) {output}")
    else:
        # A window is mapped before it has painted: grab until the text shows or the guard ends.
        deadline = time.monotonic() + HANG_GUARD_SECONDS
        while True:
            subprocess.run(["import", "-window", window, picture], check=False)
            if upper_dark_pixels(picture) >= 200 or started.poll() is not None or time.monotonic() > deadline:
                break
            time.sleep(0.2)
finally:
    stop(started)

# A document that the reader reads is exported with /E, and /Q ends the program after it.
workbook = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "plugvale", "office", "tests",
                        "fixtures", "Book1.xlsm")
exported = os.path.join(tmp, "exported")
os.makedirs(exported, exist_ok=True)
started = subprocess.Popen([program, workbook, exported, "/E", "/Q"], env=env, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT)
try:
    if started.wait(timeout=HANG_GUARD_SECONDS) != 0:
        failures.append(f"/E /Q: exit {started.returncode}")
except subprocess.TimeoutExpired:
    failures.append("/E /Q: the program did not end after the export")
finally:
    stop(started)
if sorted(os.listdir(exported)) != ["Big.bas", "Book1.vbp", "Class1.cls", "Module1.bas", "ThisWorkbook.vbadoc"]:
    failures.append(f"/E /Q exported {sorted(os.listdir(exported))}")
else:
    # The library a build of the workbook's project makes, beside the workbook.
    with open(os.path.join(exported, "Book1.vbp"), "rb") as f:
        project_lines = f.read().decode("cp1252").split("\r\n")
    build_folder = os.path.relpath(os.path.dirname(os.path.abspath(workbook)), exported)
    for wanted in (f'Path32="{build_folder}"', 'Exename32="VBAProject.DLL"'):
        if wanted not in project_lines:
            failures.append(f"/E /Q: no {wanted} in {project_lines}")

# The analyzer beside a copy of the program receives the exported project file.
copies = os.path.join(tmp, "plugvale-copy")
os.makedirs(copies, exist_ok=True)
copy = os.path.join(copies, "plugvale")
shutil.copy2(program, copy)
# The test build finds its shared objects through run paths relative to the program: the copy
# is told the folders they name, as seen from the program's own folder.
runpath = subprocess.run(["readelf", "-d", program], capture_output=True, text=True).stdout
named = re.search(r"\((?:RUNPATH|RPATH)\)\s+Library (?:runpath|rpath): \[(.*)\]", runpath)
copy_env = dict(env)
if named:
    folders = named.group(1).replace("$ORIGIN", os.path.dirname(os.path.abspath(program))).split(":")
    copy_env["LD_LIBRARY_PATH"] = ":".join(folders + [env.get("LD_LIBRARY_PATH", "")]).rstrip(":")
record = os.path.join(tmp, "dazavaz-arguments.txt")
if os.path.exists(record):
    os.remove(record)
with open(os.path.join(copies, "dazavaz"), "w") as f:
    f.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + shlex.quote(record) + "\n")
os.chmod(os.path.join(copies, "dazavaz"), 0o755)
analyzed = os.path.join(tmp, "analyzed")
shutil.rmtree(analyzed, ignore_errors=True)
os.makedirs(analyzed)
started = subprocess.Popen([copy, workbook, analyzed, "/A", "/Q"], env=copy_env, stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT)
try:
    if started.wait(timeout=HANG_GUARD_SECONDS) != 0:
        failures.append(f"/A /Q: exit {started.returncode}")
except subprocess.TimeoutExpired:
    failures.append("/A /Q: the program did not end after handing the project over")
finally:
    stop(started)
deadline = time.monotonic() + HANG_GUARD_SECONDS
while not os.path.exists(record) and time.monotonic() < deadline:
    time.sleep(0.2)
received = open(record).read().split("\n") if os.path.exists(record) else []
if received[:1] != [os.path.join(analyzed, "Book1.vbp")]:
    failures.append(f"/A: the analyzer received {received}")

def batch(arguments, environment=env):
    """A batch run: its exit status, its standard error, and whether it mapped a window while it ran."""
    started = subprocess.Popen(arguments, env=environment, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    mapped = False
    deadline = time.monotonic() + HANG_GUARD_SECONDS
    while started.poll() is None and time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Plugvale"], capture_output=True,
                               text=True)
        mapped = mapped or bool(found.stdout.split())
        time.sleep(0.1)
    if started.poll() is None:
        stop(started)
        return None, "", mapped
    return started.returncode, started.stderr.read().decode("utf-8", "replace"), mapped


# Batch runs that fail end at once with a non-zero status and their reason on standard error, and
# no window: a missing output folder, a missing document, a FIFO named as one; and without any display.
fifo = os.path.join(tmp, "Pipe.xlsm")
if not os.path.exists(fifo):
    os.mkfifo(fifo)
no_display = {k: v for k, v in env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
for name, arguments, environment, reason in (
        ("a missing output folder", [program, workbook, os.path.join(tmp, "no such folder"), "/E", "/Q"], env,
         "no such folder\nis not a directory."),
        ("a missing document", [program, os.path.join(tmp, "Missing.xlsm"), os.path.join(tmp, "fifo-out"), "/E", "/Q"], env,
         "Missing.xlsm"),
        ("a FIFO", [program, fifo, os.path.join(tmp, "fifo-out"), "/E", "/Q"], env, "Pipe.xlsm"),
        ("no display", [program, os.path.join(tmp, "Missing.xlsm"), os.path.join(tmp, "fifo-out"), "/E", "/Q"], no_display,
         "Missing.xlsm")):
    os.makedirs(os.path.join(tmp, "fifo-out"), exist_ok=True)
    code, errors, mapped = batch(arguments, environment)
    if code is None:
        failures.append(f"batch with {name}: the program did not end")
    elif code == 0:
        failures.append(f"batch with {name}: exit 0")
    if reason not in errors:
        failures.append(f"batch with {name}: standard error does not say {reason!r}: {errors!r}")
    if mapped:
        failures.append(f"batch with {name}: a window was shown")
    print(f"batch with {name}: exit {code}; {errors.strip()[:200]!r}")

# A document that cannot be read: the export fails, no analyzer starts, no window shows and the
# run ends with the reason on standard error.
os.remove(record) if os.path.exists(record) else None
broken = os.path.join(tmp, "Broken.xlsm")
with open(broken, "w") as f:
    f.write("not a workbook")
failed_out = os.path.join(tmp, "failed-out")
shutil.rmtree(failed_out, ignore_errors=True)
os.makedirs(failed_out)
code, errors, mapped = batch([copy, broken, failed_out, "/A", "/Q"], copy_env)
if code in (None, 0) or mapped or "Broken.xlsm" not in errors:
    failures.append(f"failed /A /Q: exit {code}, window {mapped}, standard error {errors!r}")
if os.path.exists(record):
    failures.append("failed /A /Q: the analyzer was started")

# At its least size the window still shows its log's first text below the controls.
least = os.path.join(tmp, "plugvale-least.png")
started = subprocess.Popen([program], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
try:
    window = wait_for_window(started, "Plugvale v3.0")
    if window is None:
        failures.append(f"bare start: no window ({ended_text(started)})")
    else:
        subprocess.run(["xdotool", "windowsize", "--sync", window, "100", "100"], check=False)
        time.sleep(1)
        size = subprocess.run(["xdotool", "getwindowgeometry", window], capture_output=True, text=True).stdout
        subprocess.run(["import", "-window", window, least], check=False)
        width, height = Image.open(least).size
        if width < 8700 // 15:
            failures.append(f"the window shrank to {width}x{height} ({size.strip()})")
        image = Image.open(least).convert("L")
        log_text = sum(1 for y in range(height * 2 // 3, height - 4) for x in range(4, width - 4)
                       if image.getpixel((x, y)) < 100)
        if log_text < 100:
            failures.append(f"no log text in the lower part of the least window ({log_text} dark pixels)")
finally:
    stop(started)

if os.path.exists(picture):
    dark = upper_dark_pixels(picture)
    if dark < 200:
        failures.append(f"the window shows no text in its upper half ({dark} dark pixels)")
entries = os.path.join(tmp, "plugvale-data", "applications")
if os.path.isdir(entries) and os.listdir(entries):
    failures.append(f"the start registered associations nobody chose: {os.listdir(entries)}")
if failures:
    print("\n".join(failures))
    sys.exit(1)
print("the exporter showed its usage box and its window, and exported a workbook")
