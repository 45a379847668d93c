#!/usr/bin/python3
"""Every command of the three programs through the real programs on a virtual display (run under
xvfb-run -a -s "-screen 0 1280x800x24"): the analyzer on FIXTURES/Inventory/Inventory.vbg once its
analysis is done, Tallyscope on DATABASE and Plugvale each walk every item of their menus (the
analyzer also its pop-up menus and its toolbar buttons) with the walk the programs offer for tests
(CODROVAN_COMMAND_WALK, toolkit/widgets/CommandWalk.h): each command runs through the window's own
wiring, and what it opens is written down and closed again.

Checked: every command ran (the walk reached its end), none ended in silence (each opened a
window or box, wrote a file, handed a document to the desktop's opener, or is one whose answer is
in the window itself: a check mark, a pane, the clipboard, a view moved; those are listed), none
opened a message box saying that something is missing or an internal error, every window opened carries an icon, and every report
command of the analyzer wrote its report to a text file (the stored "Text report" format and a
report folder of the test's own): a file whose title is that report's, the one the probe writes
for the report's key (windows/main/DazavazMenus.cpp names the key of each Report menu item), with
the same first section.

usage: command-walk-under-xvfb.py DAZAVAZ TALLYSCOPE PLUGVALE PROBE FIXTURES DATABASE SOURCE_ROOT OUTPUT

The walks' logs stay in the folder OUTPUT.

Commands that end the program, start another program or replace the analysis are left out and
named (the walk writes them as SKIP). Nothing here measures time; the waits only keep a hanging
program from holding the test run forever.
"""
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../testsupport/scripts"))
import scriptsupport  # noqa: E402

HANG_GUARD_SECONDS = 900
MISSING = re.compile(r"not built|not connected|is missing|missing\b|Internal error|not installed|Error \d+",
                     re.IGNORECASE)
DATED = re.compile(r"\d\d/\d\d/\d\d\d\d|\d\d:\d\d")

# Left out, with the reason.
ANALYZER_SKIPS = {
    "mFileExit": "ends the program",
    "mFileReanalyze": "replaces the analysis the walk works on",
    "mFileList*": "the recent files open another analysis",
    "mFileVBA": "starts Plugvale, walked on its own below",
    "mEnterpriseKVRun": "starts Tallyscope, walked on its own below",
    "hbMetrovan": "starts Tallyscope, walked on its own below",
}
# A command whose caption ends in "..." opens a window, and so do these; the few that open none
# here, with the reason.
OPENS_A_WINDOW = {"mHelpAbout"}
OPENS_NOTHING = {}
# Commands whose answer is in the window itself, so the walk sees none: a check mark or option
# switched, a pane or toolbar shown or hidden, the view or the tree moved, a list arranged.
ACTS_IN_PLACE = {
    "Codrovan": {
        # The clipboard holds the answer.
        "mEditCopy", "mEditCopyHTML", "mPopupCopy", "Copy",
        # A check mark, a pane or the report device's mark and picture change.
        "mViewDetailsPanel", "mViewPaths", "mTreePopupStyle", "mTreePopup2Style", "mOutputSwitch*",
        # The tree, the code view or the details panel moves to what was asked.
        "mHistory(*", "mTreePopupDetails", "mTreePopupCallTrees", "mTreePopupFullFile", "mTreePopup2Expand",
        "mTreePopup2Collapse", "mBrowse", "mExpand", "mPopupDeclaration", "mPopupCtrlClass", "mPopupCtrlEvent",
        "View", "Description",
        # The details panel's references of the item it lists; the walk has selected none there.
        "mPopupXref", "mPopupXRef",
        # The Bookmarks menu gains the place.
        "mViewBookmarksAdd",
    },
    "Tallyscope": {"mEditCopy", "mOptionsCharts", "mOptionsRotated"},
    "Plugvale": {"Assume #Const Win64 = True", "Assume #Const Mac = True"},
}


def in_place(label, name):
    return any(name == known or (known.endswith("*") and name.startswith(known[:-1]))
               for known in ACTS_IN_PLACE.get(label, ()))


# Tallyscope's File > Exit is "mFileClose"; Plugvale's, without a name, goes by its caption.
VIEWER_SKIPS = {"mFileClose": "ends the program", "Exit": "ends the program"}


def walk(label, command, env, caption, skips, log, files=None, before_walk=None):
    """Runs the program with the walk asked for; returns the steps: (kind, fields) per line."""
    env = dict(env, CODROVAN_COMMAND_WALK=log, CODROVAN_COMMAND_WALK_AFTER=caption,
               CODROVAN_COMMAND_WALK_SKIP=",".join(skips))
    if files:
        env["CODROVAN_COMMAND_WALK_FILES"] = files
    program = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL)
    try:
        if before_walk:
            before_walk(program, env)
        deadline = time.monotonic() + HANG_GUARD_SECONDS
        while time.monotonic() < deadline:
            if os.path.exists(log) and open(log, encoding="utf-8").read().endswith("END\n"):
                break
            if program.poll() is not None:
                break
            time.sleep(1.0)
        ended = program.poll()
    finally:
        if program.poll() is None:
            program.terminate()
            try:
                program.wait(30)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()
    lines = open(log, encoding="utf-8").read().splitlines() if os.path.exists(log) else []
    steps = [line.split("\t") for line in lines]
    if not lines or lines[-1] != "END":
        sys.stdout.write(f"{label}: walk log\n" + "\n".join(lines[-20:]) + "\n")
        return steps, f"{label}: the walk did not reach its end (program {'ended ' + str(ended) if ended is not None else 'hung'})"
    return steps, None


def check_steps(label, steps, failures):
    ran = sum(1 for s in steps if s[0] == "RUN")
    off = [s[1] for s in steps if s[0] == "OFF"]
    skipped = [s[1] for s in steps if s[0] == "SKIP"]
    opened = [s for s in steps if s[0] == "OPEN"]
    print(f"{label}: {ran} commands ran, {len(opened)} windows or boxes opened, {len(off)} disabled "
          f"when their turn came ({', '.join(off)}), {len(skipped)} left out ({', '.join(skipped)})")
    for s in opened:
        name, title, text, icon = (s + ["", "", "", ""])[1:5]
        print(f"  {name}: {title!r} {text[:90]!r}")
        if MISSING.search(text) or MISSING.search(title):
            failures.append(f"{label} {name}: {title!r} says {text!r}")
        if not title.startswith("menu ") and icon != "icon":
            failures.append(f"{label} {name}: the window {title!r} has no icon")
    for s in steps:
        if s[0] == "KEY":
            failures.append(f"{label} {s[1]}: a key from the display ({s[3] if len(s) > 3 else ''}) reached "
                            f"{s[2]!r}: the walk presses none")
        if s[0] == "GONE":
            print(f"  {s[1]}: {s[2]!r} closed before the walk closed it")
    # The commands that should have opened a window and opened none.
    caption_of, opened_by = {}, set()
    for s in steps:
        if s[0] == "RUN":
            caption_of[s[1]] = s[2] if len(s) > 2 else ""
        elif s[0] == "OPEN":
            opened_by.add(s[1])
    for name, caption in caption_of.items():
        if (caption.endswith("...") or name in OPENS_A_WINDOW) and name not in OPENS_NOTHING \
                and name not in opened_by:
            failures.append(f"{label} {name}: {caption!r} opened no window")
    # No command ends in silence: each opens a window or box, writes a file it names, hands a
    # document to the desktop's opener (the stand-in writes OPENED into the log), or is one whose
    # answer is in the window itself (a check mark, a pane, a view moved).
    answered, current = set(), None
    for s in steps:
        if s[0] == "RUN":
            current = s[1]
        elif s[0] in ("OPEN", "FILE", "OPENED") and current:
            answered.add(current)
        elif s[0] == "DONE":
            current = None
    silent = [name for name in caption_of if name not in answered and not in_place(label, name)]
    for name in silent:
        failures.append(f"{label} {name}: {caption_of[name]!r} ended in silence: no window, no file, no reason")
    if ran == 0:
        failures.append(f"{label}: no command ran")


def report_keys(source_root):
    """The Report menu's page items and the report key each runs."""
    text = open(os.path.join(source_root, "windows", "main", "DazavazMenus.cpp"), encoding="utf-8").read()
    return dict(re.findall(r'Page\("(\w+)",\s*u"[^"]*",\s*R::\w+,\s*u"(\w+)"', text))


def head(path, count=14):
    """The report's first lines without those that carry a date or a time: its title and first
    section."""
    with open(path, encoding="cp1252", errors="replace") as report:
        lines = [line.rstrip() for line in report.read().replace("\r", "").split("\n")]
    return [line for line in lines if not DATED.search(line)][:count]


def main():
    dazavaz, tallyscope, plugvale, probe, fixtures, database, source_root, output = sys.argv[1:9]
    os.makedirs(output, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="command-walk-")
    config = os.path.join(scratch, "config")
    reports = os.path.join(scratch, "reports")
    tools = os.path.join(scratch, "bin")
    for folder in (os.path.join(config, "codrovan"), reports, tools, os.path.join(scratch, "data"),
                   os.path.join(scratch, "tmp")):
        os.makedirs(folder)
    # Report format 6 is "&Text report" of the report switch.
    with open(os.path.join(config, "codrovan", "settings.ini"), "w", encoding="utf-8") as out:
        out.write(f"[Options]\nReportFormat=6\nReportDirectory={reports}/\n")
    # The viewer of text files and web pages: a stand-in that writes down what it was given.
    opened = os.path.join(scratch, "opened.txt")
    viewer = os.path.join(tools, "xdg-open")
    with open(viewer, "w", encoding="utf-8") as out:
        # It also tells the walk's log, which the command that asked for it is writing to.
        out.write(f'#!/bin/sh\nprintf "%s\\n" "$@" >> "{opened}"\n'
                  f'for log in "{scratch}"/*.log; do [ -f "$log" ] && printf "OPENED\\t%s\\n" "$*" >> "$log"; done\n')
    os.chmod(viewer, os.stat(viewer).st_mode | stat.S_IXUSR)
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", ASAN_OPTIONS="detect_leaks=0", XDG_CONFIG_HOME=config,
               XDG_DATA_HOME=os.path.join(scratch, "data"), TMPDIR=os.path.join(scratch, "tmp"),
               PATH=tools + os.pathsep + os.environ.get("PATH", ""))
    failures = []
    try:
        def confirm_selection(program, env):
            deadline = time.monotonic() + HANG_GUARD_SECONDS
            while time.monotonic() < deadline and program.poll() is None:
                found = scriptsupport.window_named("^Select files to analyze", env)
                if found:
                    subprocess.run(["xdotool", "windowactivate", found], capture_output=True, env=env)
                    time.sleep(1.0)
                    subprocess.run(["xdotool", "key", "--window", found, "Return"], capture_output=True, env=env)
                    # The dialog closes on the press; a Return the display still holds down would
                    # go on repeating into every dialog the walk opens and close it by its default
                    # button before the walk sees it.
                    subprocess.run(["xdotool", "keyup", "Return"], capture_output=True, env=env)
                    return
                time.sleep(0.5)

        steps, failure = walk("Codrovan", [dazavaz, os.path.join(fixtures, "Inventory", "Inventory.vbg")], env,
                              r"^Codrovan v10\.3 - Inventory$", ANALYZER_SKIPS, os.path.join(scratch, "dazavaz.log"),
                              reports, confirm_selection)
        if failure:
            failures.append(failure)
        check_steps("Codrovan", steps, failures)

        # Every report page item wrote a text report, the one the probe writes for its key.
        keys = report_keys(source_root)
        written = {}
        for s in steps:
            if s[0] == "FILE" and s[2].endswith(".txt"):
                written.setdefault(s[1], s[2])
        ran = {s[1] for s in steps if s[0] == "RUN"}
        expected_dir = os.path.join(scratch, "probe")
        wanted = sorted({key for name, key in keys.items() if name in ran})
        result = subprocess.run([probe, os.path.join(fixtures, "Inventory", "Inventory.vbg"), "--report",
                                 ",".join(wanted), "--format", "text", "--out", expected_dir],
                                capture_output=True, text=True, env=dict(env, QT_QPA_PLATFORM="offscreen"))
        # The probe's exit status tells of the problems it found; the reports it wrote are checked below.
        if not os.path.isdir(expected_dir):
            failures.append(f"probe: {result.stderr[-400:]}")
        probe_files = {}
        if os.path.isdir(expected_dir):
            for file in os.listdir(expected_dir):
                probe_files[os.path.splitext(file)[0]] = os.path.join(expected_dir, file)
        checked = 0
        for name, key in sorted(keys.items()):
            if name not in ran:
                failures.append(f"report {name} ({key}) did not run")
                continue
            if name not in written:
                failures.append(f"report {name} ({key}) wrote no text file")
                continue
            mine = head(written[name])
            if key not in probe_files:
                failures.append(f"report {name}: the probe wrote no {key} ({sorted(probe_files)[:5]}...)")
                continue
            theirs = head(probe_files[key])
            if mine != theirs:
                failures.append(f"report {name} ({key}): {mine[:6]!r} is not {theirs[:6]!r}")
            checked += 1
        print(f"Codrovan: {checked} reports of the Report menu checked against the probe's")
        other_reports = sorted(name for name in written if name not in keys)
        print(f"Codrovan: other commands that wrote a text report: {', '.join(other_reports)}")

        for label, command, caption in (("Tallyscope", [tallyscope, database], r"^Tallyscope Viewer v4\.2$"),
                                        ("Plugvale", [plugvale], r"^Plugvale v3\.0$")):
            steps, failure = walk(label, command, env, caption, VIEWER_SKIPS,
                                  os.path.join(scratch, label.lower() + ".log"))
            if failure:
                failures.append(failure)
            check_steps(label, steps, failures)
            if label == "Plugvale":
                # The association window lists the Office types over the desktop's entries.
                titles = [s[2] for s in steps if s[0] == "OPEN" and s[1] == "File associations..." and len(s) > 2]
                if "Associate Plugvale with these file types" not in titles:
                    failures.append(f"Plugvale 'File associations...' opened {titles!r}")
        if failures:
            sys.exit("\n".join(failures))
    finally:
        for log in ("dazavaz.log", "tallyscope.log", "plugvale.log"):
            if os.path.exists(os.path.join(scratch, log)):
                shutil.copy(os.path.join(scratch, log), os.path.join(output, log))
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
