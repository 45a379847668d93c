"""What the test scripts that drive the real programs share: the private environment a program runs
in, the record of failed checks, and for the drivers under a virtual X display (xvfb-run -a) the
environment of the program there (no leak check at its forced end, Qt's own X platform), xdotool calls
and the wait for a window by its name.

A script finds this folder from its own place:

    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
    import scriptsupport  # noqa: E402
"""
import os
import stat
import re
import shutil
import subprocess
import sys
import time

# The folders of a run of its own, each a variable and the folder's name below the scratch folder.
PRIVATE_FOLDERS = ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "HOME", "TMPDIR")
# The short folder names some scripts give them; tools/probe-fixtures' runs have a runtime folder too.
SHORT_FOLDERS = {"XDG_CONFIG_HOME": "config", "XDG_DATA_HOME": "data", "XDG_CACHE_HOME": "cache", "HOME": "home",
                 "TMPDIR": "tmp"}
FIXTURE_RUN_FOLDERS = dict(SHORT_FOLDERS, XDG_RUNTIME_DIR="run")


def opener_stand_in(tools, record):
    """Writes tools/xdg-open, a stand-in for the desktop's opener that appends each file it is
    asked to open to `record`; a test puts `tools` first on PATH."""
    viewer = os.path.join(tools, "xdg-open")
    with open(viewer, "w", encoding="utf-8") as out:
        out.write(f'#!/bin/sh\nprintf "%s\\n" "$@" >> "{record}"\n')
    os.chmod(viewer, os.stat(viewer).st_mode | stat.S_IXUSR)
    return viewer


def private_environment(scratch, folders=None, **extra):
    """The environment of a probe run that no stored filter, option or assembly folder of another run
    reaches: UTF-8 and UTC, no assembly folders, and fresh settings, data, cache, home and temporary
    folders below `scratch`, each named after its variable in small letters or as `folders` (a
    variable's folder name, which may name more variables) says."""
    env = dict(os.environ, LC_ALL="C.UTF-8", TZ="UTC", CODROVAN_ASSEMBLY_FOLDERS="", **extra)
    folders = folders or {}
    for variable in dict.fromkeys([*PRIVATE_FOLDERS, *folders]):
        env[variable] = os.path.join(scratch, folders.get(variable, variable.lower()))
        os.makedirs(env[variable], mode=0o700)
    return env


class Checks:
    """The failed checks of a script: each check that fails is kept, and `finish` prints them and ends
    the script, with 1 when any failed."""

    def __init__(self):
        self.failures = []

    def __call__(self, condition, what):
        if not condition:
            self.failures.append(what)
        return condition

    def fail(self, what):
        self.failures.append(what)

    def finish(self):
        for failure in self.failures:
            print("FAIL:", failure)
        sys.exit(1 if self.failures else 0)


def run(*args, check=True, env=None, text=True):
    """A command's run with its output as text (as bytes without `text`); with check, one that fails
    ends the script."""
    return subprocess.run(list(args), capture_output=True, text=text, check=check, env=env)


def window_named(pattern, env=None, succeeded=False):
    """The first visible window whose name matches `pattern`, or None; with `succeeded`, None also
    when the search itself fails, whatever it printed."""
    found = run("xdotool", "search", "--onlyvisible", "--name", pattern, check=False, env=env)
    windows = found.stdout.split()
    return windows[0] if windows and (found.returncode == 0 or not succeeded) else None


def geometry(window, env=None):
    """The window's left and top on the screen, its width and its height."""
    info = run("xwininfo", "-id", window, env=env).stdout
    value = lambda key: int(re.search(rf"{key}:\s+(-?\d+)", info).group(1))
    return value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height")


def window_before(program, pattern, deadline, succeeded=False, pause=0.2):
    """The first visible window matching `pattern` while the program runs, or None once it has ended
    or the monotonic clock has passed `deadline` (a guard against a hanging program)."""
    while program.poll() is None and time.monotonic() < deadline:
        window = window_named(pattern, succeeded=succeeded)
        if window:
            return window
        time.sleep(pause)
    return None


def wait_until(program, what, found, seconds, name="dazavaz"):
    """What `found` gives once it gives anything; the script ends when the program ends first or
    when nothing came within `seconds` (a guard against a hanging program, not a measure of time)."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = found()
        if result:
            return result
        if program.poll() is not None:
            sys.exit(f"{name} ended ({program.returncode}) before {what}")
        time.sleep(0.5)
    sys.exit(f"no {what}")


def end_run(program, failures, name="dazavaz"):
    """The end of a drive: the program must still run; the script ends with the failures, if any."""
    if program.poll() is not None:
        failures.append(f"{name} ended ({program.returncode})")
    if failures:
        sys.exit("; ".join(failures))


def stop(program, scratch=None):
    """Ends the program when it still runs and removes the scratch folder."""
    if program.poll() is None:
        program.terminate()
        program.wait()
    if scratch:
        shutil.rmtree(scratch, ignore_errors=True)


class Driver:
    """A program under the virtual X display, driven with xdotool."""

    def __init__(self, **extra_environment):
        self.env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", **extra_environment)
        self.env.pop("QT_QPA_PLATFORM", None)

    def run(self, *args, check=True):
        return run(*args, check=check, env=self.env)

    def geometry(self, window):
        return geometry(window, self.env)

    def answer_file_selection(self, program, seconds, key="Return"):
        """Waits for the analyzer's file selection, points into it (without a window manager the
        keyboard goes to the window under the pointer) and presses `key`; answers its window."""
        select = wait_until(program, "the file selection",
                            lambda: self.wait_for("Select files to analyze.*", 1, exact=False), seconds)
        x, y, _, _ = self.geometry(select)
        self.run("xdotool", "mousemove", str(x + 20), str(y + 20))
        time.sleep(1.0)
        self.run("xdotool", "key", key)
        return select

    def analysed_window(self, caption, seconds=15, settle=8):
        """The start of a drive on a project named on the command line: waits for the program's
        first window, lets the file selection settle, takes its default button (Analyze) with Return
        and answers the main window whose name is `caption` once the analysis is done (looked for
        after `settle` seconds, then for up to `seconds`), or None."""
        assert self.wait_for("Codrovan.*"), "no main window"
        time.sleep(3)
        self.xdotool("key", "Return")
        time.sleep(settle)
        return self.wait_for(caption, seconds)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], capture_output=True, text=True, env=self.env).stdout.split()

    def wait_for(self, name, seconds=30, exact=True):
        """The first window whose name is `name` (exact) or matches it (a regular expression)."""
        end = time.time() + seconds
        while time.time() < end:
            found = self.xdotool("search", "--name", f"^{name}$" if exact else name)
            if found:
                return found[0]
            time.sleep(0.5)
        return None
