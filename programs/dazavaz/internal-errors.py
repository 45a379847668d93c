#!/usr/bin/python3
"""Internal errors through the real program, under a virtual X display (xvfb-run -a): the analyzer
built with the test doubles (programs/faults) analyses the fixture Faults with the three doubles
armed (CODROVAN_FAULTS: the condition evaluator, a naming pass and a type library reader throw).
The window shows its user a box titled "Internal error" for each of the three places, and the
program's record on standard error names them.

Arguments: the dazavaz-faults program, the Faults.vbp fixture, a settings file whose filter
enables the naming rule, a folder for the screenshots."""
import os
import shutil
import subprocess
import sys
import time

from xdriver import Driver

program, project, settings, out = sys.argv[1:5]
places = {"condition": "CodeFlowReview.ConstantConditions", "library": "LibInfo.ProcessLib",
          "naming": "Namewarden.RunSubPass"}
failures = []


def run(faults):
    """Analyses with the doubles `faults`; the boxes closed and standard error."""
    # Each run starts from the settings file alone, as the first run of a user does.
    # (and folders of its own: a killed run leaves its state behind).
    base = os.path.join(os.environ.get("TMPDIR", out), f"internal-errors-{faults}")
    shutil.rmtree(base, ignore_errors=True)
    folders = {name: os.path.join(base, name) for name in ("config", "data", "run", "home")}
    for folder in folders.values():
        os.makedirs(folder, mode=0o700)
    os.makedirs(os.path.join(folders["config"], "codrovan"))
    shutil.copyfile(settings, os.path.join(folders["config"], "codrovan", "settings.ini"))
    driver = Driver(CODROVAN_FAULTS=faults, XDG_CONFIG_HOME=folders["config"], XDG_DATA_HOME=folders["data"],
                    XDG_RUNTIME_DIR=folders["run"], HOME=folders["home"])
    xdotool = driver.xdotool
    log = os.path.join(out, f"internal-errors-{faults}.txt")
    boxes = []
    with open(log, "w") as errors:
        proc = subprocess.Popen([program, project], env=driver.env, stdout=subprocess.DEVNULL, stderr=errors)
        try:
            if not driver.wait_for("Codrovan.*"):
                failures.append(f"{faults}: no main window")
                return 0, ""
            time.sleep(3)
            # The file selection: Analyze, its default button.
            xdotool("key", "Return")
            # Each box is closed with its OK button (Return); the analysis goes on behind it.
            # The key goes to the focused box through the X test extension: a key sent to a window
            # (key --window) reached the boxes that opened after it too and closed them unseen.
            while True:
                box = driver.wait_for("Internal error", 60 if not boxes else 20)
                if not box:
                    break
                time.sleep(1)
                boxes.append(box)
                subprocess.run(["import", "-window", "root",
                                os.path.join(out, f"internal-errors-{faults}-{len(boxes)}.png")], env=driver.env)
                xdotool("windowactivate", "--sync", box)
                xdotool("key", "Return")
                time.sleep(2)
                if len(boxes) > 3:
                    break
            if not boxes:
                subprocess.run(["import", "-window", "root", os.path.join(out, f"internal-errors-{faults}.png")],
                               env=driver.env)
            if not driver.wait_for("Codrovan.* - Faults", 20):
                failures.append(f"{faults}: the analysis did not end")
        finally:
            proc.kill()
            proc.wait()
    return boxes, open(log, encoding="utf-8", errors="replace").read()


boxes, recorded = run(",".join(places))
# The faults come in three stages of the analysis (a type library read in phase 1, the flow review
# of phase 2, a naming pass after it), with the window's events let in between: each place's first
# fault opens a box of its own, one after the other.
if len(boxes) != len(places):
    failures.append(f"{len(boxes)} internal error box(es) for {len(places)} places (screenshots in {out})")
for faults, place in places.items():
    if f"Internal error in {place}: test double:" not in recorded:
        failures.append(f"{faults}: no internal error of {place} recorded: {recorded[-1500:]}")

for failure in failures:
    print("FAIL:", failure)
if failures:
    sys.exit(1)
print(len(boxes), "internal error boxes, one per place; each double's fault recorded with its place")
