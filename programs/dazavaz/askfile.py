#!/usr/bin/python3
"""The question about a missing project through the real program, under a virtual X display
(xvfb-run -a): a group whose second project was moved away and a solution whose application
project was moved away each show the question with its caption. Skip goes on without the project;
Locate with the moved project file chosen in the open-file dialog analyses that file instead. What
the analysis holds is asked with ddeexec ("move F name": accepted only for a file of the analysis).
The solution is analysed with no assembly folder, as on a system without mono's reference
assemblies: when its analysis ends, the program tells which framework references it did not find,
in a box over the results (a screenshot each), which OK closes.

Arguments: the dazavaz program, the ddeexec program, the fixture folder (Shop/Shop.vbg,
Tools/Tools.sln), a folder for the screenshots."""
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
from scriptsupport import Driver  # noqa: E402

program, ddeexec, fixtures, out = sys.argv[1:5]
group = os.path.join(os.path.abspath(fixtures), "Shop", "Shop.vbg")
solution = os.path.join(os.path.abspath(fixtures), "Tools", "Tools.sln")
moved = os.path.join(os.path.abspath(fixtures), "Tools", "Moved", "ToolsApp.vbproj")


def send(driver, command):
    return subprocess.run([ddeexec, "codrovan", "mainwindow", command], env=driver.env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode


def accepted(driver, name, seconds=40):
    """Whether the analysis holds the file `name`; refusals while it runs are retried."""
    end = time.time() + seconds
    while time.time() < end:
        if send(driver, "move F " + name) == 0:
            return True
        time.sleep(1)
    return False


def run(input_file, caption, answer, shot_name):
    """Starts the program on `input_file`, waits for the question `caption`, gives `answer` (a
    function of the driver and the question's window) and waits for the file selection, which
    Return answers with Analyze. Returns the driver and the program's process."""
    config = tempfile.mkdtemp(prefix="askfile-config-")
    driver = Driver(XDG_CONFIG_HOME=config, CODROVAN_ASSEMBLY_FOLDERS="")
    proc = subprocess.Popen([program, input_file], env=driver.env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    question = driver.wait_for(caption, 40)
    if not question:
        subprocess.run(["import", "-window", "root", os.path.join(out, shot_name + "-missing.png")], env=driver.env)
        proc.kill()
        raise AssertionError(f"no question {caption!r} for {input_file}")
    time.sleep(1)
    subprocess.run(["import", "-window", "root", os.path.join(out, shot_name + ".png")], check=True, env=driver.env)
    driver.xdotool("windowactivate", "--sync", question)
    answer(driver, question)
    # The answer's file dialog and the question close through the program's events, which a
    # sanitizer build on a busy machine may run late.
    # A search once missed the question while the file dialog over it closed, and the next found
    # it again (a CI run): gone means not found in two searches half a second apart.
    end = time.time() + 60
    gone = 0
    while time.time() < end and gone < 2:
        gone = 0 if driver.xdotool("search", "--name", f"^{caption}$") else gone + 1
        time.sleep(0.5)
    assert gone == 2, f"the question {caption!r} stayed"
    # The file selection: Analyze, its default button.
    time.sleep(4)
    driver.xdotool("key", "Return")
    return driver, proc


def skip(driver, window):
    driver.xdotool("key", "--window", window, "alt+s")


def locate(driver, window):
    driver.xdotool("key", "--window", window, "alt+l")
    # The open-file dialog of the program, modal over the question; its file name field has the focus.
    dialog = driver.wait_for("Open", 20)
    assert dialog, "no open-file dialog"
    time.sleep(1)
    subprocess.run(["import", "-window", "root", os.path.join(out, "askfile-locate.png")], env=driver.env)
    driver.xdotool("windowactivate", "--sync", dialog)
    driver.xdotool("type", "--delay", "20", moved)
    time.sleep(0.5)
    driver.xdotool("key", "Return")


def acknowledge_note(driver, shot_name):
    """The box that names the framework references not found, at the end of the analysis: a
    screenshot, then OK."""
    box = driver.wait_for("Codrovan", 60)
    assert box, "no note of the references not found"
    time.sleep(1)
    subprocess.run(["import", "-window", "root", os.path.join(out, shot_name + "-note.png")], check=True,
                   env=driver.env)
    driver.xdotool("windowactivate", "--sync", box)
    driver.xdotool("key", "Return")
    end = time.time() + 20
    while time.time() < end and box in driver.xdotool("search", "--name", "^Codrovan$"):
        time.sleep(0.5)


checks = []

# The group: its missing project is skipped (the question offers no Locate) and its other analysed.
driver, proc = run(group, "Problem analyzing Shop.vbg", skip, "askfile-group")
try:
    assert accepted(driver, "modFront.bas"), "the group's other project was not analysed"
    checks.append("group: Skip analysed Front without Back")
finally:
    proc.kill()
    proc.wait()

# The solution, Skip: ToolsCore analysed, ToolsApp not.
driver, proc = run(solution, "File not found", skip, "askfile-solution")
try:
    acknowledge_note(driver, "askfile-solution")
    assert accepted(driver, "Shelf.vb"), "the solution's other project was not analysed"
    assert send(driver, "move F Starter.vb") != 0, "a skipped project was analysed"
    checks.append("solution: Skip analysed ToolsCore without ToolsApp")
finally:
    proc.kill()
    proc.wait()

# The solution, Locate: the moved ToolsApp.vbproj chosen, so both projects are analysed.
driver, proc = run(solution, "File not found", locate, "askfile-solution-locate")
try:
    acknowledge_note(driver, "askfile-solution-locate")
    assert accepted(driver, "Shelf.vb"), "the solution's other project was not analysed"
    assert accepted(driver, "Starter.vb", 10), "the located project was not analysed"
    checks.append("solution: Locate analysed the moved ToolsApp.vbproj")
finally:
    proc.kill()
    proc.wait()

print("; ".join(checks))
