#!/usr/bin/python3
"""The window icons of the three programs as the desktop reads them (run under xvfb-run -a): the
analyzer's file selection and its main window after Inventory's analysis, Tallyscope's main window
on a database and Plugvale's main window each carry _NET_WM_ICON, read with xprop, holding the
program's own icon in the 16, 32 and 48 pixel sizes, pixel for pixel the pictures of
toolkit/widgets/pictures/icons.

usage: window-icons-under-xvfb.py DAZAVAZ TALLYSCOPE PLUGVALE FIXTURES DATABASE ICONS

Nothing here measures time; the waits only keep a hanging program from holding the test run
forever.
"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../testsupport/scripts"))
import scriptsupport  # noqa: E402

HANG_GUARD_SECONDS = 300


run = scriptsupport.run


def wait_for(program, pattern):
    return scriptsupport.window_before(program, pattern, time.monotonic() + HANG_GUARD_SECONDS, pause=0.3)


def read_png(path):
    """The RGBA rows of a PNG as tools/draw-program-icons.py writes it (8-bit RGBA, filter 0)."""
    data = open(path, "rb").read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4 + 1
    pixels = []
    for y in range(height):
        row = raw[y * stride + 1:(y + 1) * stride]
        pixels += [tuple(row[x * 4:x * 4 + 4]) for x in range(width)]
    return width, pixels


def window_icons(window):
    """The icons of _NET_WM_ICON by size: a list of (r, g, b, a) pixels each."""
    out = run("xprop", "-id", window, "-notype", "32c", "_NET_WM_ICON", check=False).stdout
    numbers = [int(n) for n in re.findall(r"\d+", out.partition("=")[2])] if "=" in out else []
    icons, i = {}, 0
    while i + 2 <= len(numbers):
        width, height = numbers[i], numbers[i + 1]
        values = numbers[i + 2:i + 2 + width * height]
        icons[width] = [((v >> 16) & 255, (v >> 8) & 255, v & 255, (v >> 24) & 255) for v in values]
        i += 2 + width * height
    return icons


def close_to(expected, actual):
    # Fully clear pixels carry no colour; the others may differ by rounding only.
    for (r, g, b, a), (r2, g2, b2, a2) in zip(expected, actual):
        if abs(a - a2) > 2 or (a > 8 and max(abs(r - r2), abs(g - g2), abs(b - b2)) > 8):
            return False
    return len(expected) == len(actual)


def check(failures, label, window, icons_dir, name):
    icons = window_icons(window)
    if not icons:
        failures.append(f"{label}: no _NET_WM_ICON")
        return
    for size in (16, 32, 48):
        width, expected = read_png(os.path.join(icons_dir, f"{name}-{size}.png"))
        if size not in icons:
            failures.append(f"{label}: no {size} x {size} icon (has {sorted(icons)})")
        elif not close_to(expected, icons[size]):
            failures.append(f"{label}: the {size} x {size} icon is not {name}")


def stop(program):
    if program.poll() is None:
        program.terminate()
        try:
            program.wait(timeout=30)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()


def main():
    dazavaz, tallyscope, plugvale, fixtures, database, icons_dir = sys.argv[1:7]
    scratch = tempfile.mkdtemp(prefix="window-icons-")
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", ASAN_OPTIONS="detect_leaks=0",
               XDG_CONFIG_HOME=os.path.join(scratch, "config"), XDG_DATA_HOME=os.path.join(scratch, "data"))
    failures = []

    program = subprocess.Popen([dazavaz, os.path.join(fixtures, "Inventory", "Inventory.vbg")], env=env)
    try:
        select = wait_for(program, "^Select files to analyze")
        if not select:
            failures.append("dazavaz: no file selection")
        else:
            # A dialog without an icon of its own shows the program's.
            check(failures, "file selection", select, icons_dir, "analyzer-101")
            run("xdotool", "windowactivate", select, check=False)
            run("xdotool", "key", "--window", select, "Return", check=False)
            main_window = wait_for(program, r"^Codrovan v10\.3 - Inventory$")
            if not main_window:
                failures.append("dazavaz: no analysed main window")
            else:
                check(failures, "analyzer main window", main_window, icons_dir, "analyzer-101")
    finally:
        stop(program)

    for label, command, title, name in (
            ("Tallyscope", [tallyscope, database], r"^Tallyscope Viewer v4\.2$", "tallyscope-2"),
            ("Plugvale", [plugvale], r"^Plugvale v3\.0$", "plugvale-101")):
        program = subprocess.Popen(command, env=env)
        try:
            window = wait_for(program, title)
            if not window:
                failures.append(f"{label}: no main window")
            else:
                check(failures, f"{label} main window", window, icons_dir, name)
        finally:
            stop(program)

    for failure in failures:
        print(failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
