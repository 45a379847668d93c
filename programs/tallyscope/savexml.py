#!/usr/bin/python3
"""The XML export through the programs: the probe analyses the shared Inventory fixture and saves its
metrics database; the viewer converts it on the command line as the analyzer runs it, on Qt's
offscreen platform with private XDG folders.

- "/SAVEXML out.xml" writes the committed golden file byte for byte, which xmllint and python's
  xml.etree both read;
- "/SAVEXMLDELS" writes inv.xml beside the database and moves the database to the Trash, with its
  .trashinfo naming the old path;
- "/SAVEXMLDELS" where the database cannot go to the Trash writes the XML, keeps the database and
  says why on standard error, with exit code 1;
- "/SAVEXMLDELS" naming the database itself as the XML writes nothing, leaves the database as it
  was and, silent, opens no window: the failure goes to standard error and the exit code is 1 (on an
  X server of its own, xvfb-run, where a window would show);
- "/SAVEXMLDELS" on damaged databases (cut short, overwritten in the middle, another file) ends the
  same way, each database left where it was;
- "/SAVEXMLDELS" on a consistent database of more items than the export takes is refused with an
  error naming it, in no more memory than the small export takes;
- "/?" after file arguments shows the help window, and the program ends when it closes.
Nothing here measures time; the long waits only keep a hanging program from holding the run.

usage: xvfb-run -a savexml.py TALLYSCOPE PROBE FIXTURES GOLDEN.xml
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
import scriptsupport  # noqa: E402

program, probe, fixtures, golden = sys.argv[1:5]
sys.path.insert(0, fixtures)
import fixture_tree  # noqa: E402

HANG_GUARD_SECONDS = 300
failures = []
work = tempfile.mkdtemp(prefix="tallyscope-xml-")
env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME"):
    folder = os.path.join(work, name.lower())
    os.makedirs(folder, mode=0o700)
    env[name] = folder
# The X platform's D-Bus connection and fontconfig's process-wide configuration live until the
# process ends; on an X display the leak checker reports them at the exit of either program.
suppressions = os.path.join(work, "leaks.txt")
with open(suppressions, "w") as f:
    f.write("leak:libdbus-1.so\nleak:libfontconfig.so\n")
env["LSAN_OPTIONS"] = f"suppressions='{suppressions}':print_suppressions=0"
fixture_tree.copy(fixtures, os.path.join(work, "fx"))
database = os.path.join(work, "inv.mtx")
subprocess.run([probe, "--metrics", "--save-mtx", database, os.path.join(work, "fx", "Inventory", "Inventory.vbg")],
               env=env, check=True, stdout=subprocess.DEVNULL)
with open(database, "rb") as f:
    saved = f.read()


def viewer(*arguments):
    return subprocess.run([program, *arguments], env=env, cwd=work, capture_output=True, text=True,
                          timeout=600)


# A file named in the call, silently overwritten when it exists.
out = os.path.join(work, "out.xml")
with open(out, "w") as f:
    f.write("older")
run = viewer("inv.mtx", "/SAVEXMLDELS", "out.xml")
os.rename(os.path.join(env["XDG_DATA_HOME"], "Trash", "files", "inv.mtx"), database)
shutil.rmtree(os.path.join(env["XDG_DATA_HOME"], "Trash"))
if run.returncode != 0:
    failures.append(f"/SAVEXMLDELS out.xml exited {run.returncode}: {run.stdout}{run.stderr}")
with open(out, "rb") as f:
    written = f.read()
with open(golden, "rb") as f:
    expected = f.read()
if written != expected:
    kept = os.path.join(os.environ.get("TMPDIR", "/tmp"), "Inventory.xml")
    shutil.copy(out, kept)
    failures.append(f"out.xml differs from {golden} (kept as {kept})")
lint = subprocess.run(["xmllint", "--noout", out], capture_output=True, text=True)
if lint.returncode != 0:
    failures.append("xmllint: " + lint.stderr)
try:
    root = ElementTree.parse(out).getroot()
    if root.tag != "mtx" or not root.find("system").text.startswith("Inventory"):
        failures.append("xml.etree reads no <mtx> with the system's name")
except ElementTree.ParseError as error:
    failures.append(f"xml.etree: {error}")

# The derived name, and the database to the Trash.
run = viewer("inv.mtx", "/SAVEXMLDELS")
info = os.path.join(env["XDG_DATA_HOME"], "Trash", "info", "inv.mtx.trashinfo")
if run.returncode != 0 or not os.path.exists(os.path.join(work, "inv.xml")):
    failures.append(f"/SAVEXMLDELS wrote no inv.xml (exit {run.returncode}) {run.stdout}{run.stderr}")
if os.path.exists(database) or not os.path.exists(os.path.join(env["XDG_DATA_HOME"], "Trash", "files", "inv.mtx")):
    failures.append("the database did not go to the Trash")
elif "Path=" + database.replace(" ", "%20") not in open(info, encoding="utf-8").read():
    failures.append("the .trashinfo does not name the database")



def on_screen(arguments, title, key):
    """Runs the viewer on the X server, closes the window of that title with the key and returns
    the exit code (None when the window never came or the program did not end)."""
    started = subprocess.Popen([program, *arguments], env=dict(env, QT_QPA_PLATFORM="xcb"), cwd=work,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    try:
        deadline = time.monotonic() + HANG_GUARD_SECONDS
        window = scriptsupport.window_before(started, "^" + title + "$", deadline, succeeded=True)
        if window is None:
            failures.append(f"{arguments}: no window {title!r} (exit {started.poll()})")
            return None
        subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", key], check=False)
        try:
            return started.wait(timeout=HANG_GUARD_SECONDS)
        except subprocess.TimeoutExpired:
            failures.append(f"{arguments}: the program did not end when {title!r} closed")
            return None
    finally:
        if started.poll() is None:
            started.kill()
        started.wait()


def silent_failure(arguments, what):
    """Runs a silent export on the X server that must fail without a window: the exit code 1 and a
    line on standard error. A window waiting for a key would hold the run until the guard ends it."""
    try:
        ended = subprocess.run([program, *arguments], env=dict(env, QT_QPA_PLATFORM="xcb"), cwd=work,
                               capture_output=True, text=True, timeout=HANG_GUARD_SECONDS)
    except subprocess.TimeoutExpired:
        failures.append(f"{what}: the silent export did not end (a window waits)")
        return
    if ended.returncode != 1 or not ended.stderr.strip():
        failures.append(f"{what}: exit {ended.returncode}, standard error {ended.stderr!r}")


# A database that cannot go to the Trash (a file stands where the Trash's folder goes, which holds
# for root too): the XML is written, the database stays, and the silent run says why and exits 1.
kept = os.path.join(work, "kept.mtx")
shutil.copy(os.path.join(env["XDG_DATA_HOME"], "Trash", "files", "inv.mtx"), kept)
blocked = dict(env, XDG_DATA_HOME=os.path.join(work, "blocked"))
os.makedirs(blocked["XDG_DATA_HOME"])
with open(os.path.join(blocked["XDG_DATA_HOME"], "Trash"), "w") as f:
    f.write("not a folder\n")
run = subprocess.run([program, "kept.mtx", "/SAVEXMLDELS"], env=blocked, cwd=work, capture_output=True, text=True,
                     timeout=600)
if run.returncode != 1 or "could not be moved to the Trash" not in run.stderr:
    failures.append(f"/SAVEXMLDELS with no Trash: exit {run.returncode}, standard error {run.stderr!r}")
if not os.path.exists(kept) or not os.path.exists(os.path.join(work, "kept.xml")):
    failures.append("/SAVEXMLDELS with no Trash lost the database or wrote no XML")

# The database as its own XML: refused, silently too; the database stays as it was.
shutil.copy(os.path.join(env["XDG_DATA_HOME"], "Trash", "files", "inv.mtx"), database)
silent_failure(["inv.mtx", "/SAVEXMLDELS", "inv.mtx"], "the export onto the database itself")
with open(database, "rb") as f:
    if f.read() != saved:
        failures.append("the database named as its own XML was changed or removed")

# Damaged databases: refused in silence, and none goes to the Trash.
damaged = {"cut.mtx": saved[:len(saved) // 2], "holed.mtx": saved[:64] + b"\xff" * 256 + saved[320:],
           "other.mtx": b"Type=Exe\r\nName=\"NotMetrics\"\r\n"}
for name, data in damaged.items():
    with open(os.path.join(work, name), "wb") as f:
        f.write(data)
    silent_failure([name, "/SAVEXMLDELS"], name)
    if not os.path.exists(os.path.join(work, name)):
        failures.append(f"{name}: the damaged database was moved away")



def peak_kb(arguments):
    """Runs a silent export; answers its exit code, its standard error and its peak resident KB."""
    started = subprocess.Popen([program, *arguments], env=env, cwd=work, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
    error = started.stderr.read()
    _, status, usage = os.wait4(started.pid, 0)
    started.returncode = os.waitstatus_to_exitcode(status)
    return started.returncode, error, usage.ru_maxrss


# A consistent database of more items than the export takes (written by large_database.py from
# the probe's): refused before any name or value is read, naming the file, the database kept and
# no XML written. Judged by memory: the refusal costs no more than exporting the small database.
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import large_database  # noqa: E402

MAX_EXPORT_ITEMS = 1 << 21
large_database.enlarge(saved, os.path.join(work, "large.mtx"), MAX_EXPORT_ITEMS + 1)
small_code, _, small_kb = peak_kb(["inv.mtx", "/SAVEXMLDELS", "small.xml"])
shutil.move(os.path.join(env["XDG_DATA_HOME"], "Trash", "files", "inv.mtx"), database)
shutil.rmtree(os.path.join(env["XDG_DATA_HOME"], "Trash"))
code, error, large_kb = peak_kb(["large.mtx", "/SAVEXMLDELS"])
if small_code != 0 or code != 1 or os.path.join(work, "large.mtx") not in error or "at most 2097152" not in error:
    failures.append(f"the large database: exit {code} (small {small_code}), standard error {error!r}")
if not os.path.exists(os.path.join(work, "large.mtx")) or os.path.exists(os.path.join(work, "large.xml")):
    failures.append("the large database was moved away or an XML of it was written")
if large_kb > 1.5 * small_kb:
    failures.append(f"refusing the large database took {large_kb} KB, the small export {small_kb} KB")

# The help, even after file arguments, and no other window.
code = on_screen(["inv.mtx", "/SAVEXML", "/?"], "Tallyscope Viewer v4.2 command line options", "Escape")
if code not in (0, None):
    failures.append(f"/?: exit {code}")
if not os.path.exists(database):
    failures.append("/? converted the database")

if failures:
    print("\n".join(failures))
    sys.exit(1)
shutil.rmtree(work)
print("the viewer wrote the XML of Inventory and moved the database to the Trash; it refused the large database"
      f" in {large_kb} KB (the small export {small_kb} KB)")
