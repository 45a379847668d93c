#!/usr/bin/python3
"""Internal errors through the real program, under a virtual X display (xvfb-run -a): the analyzer
built with the test doubles (programs/faults) analyses the fixture Faults with the three doubles
armed (CODROVAN_FAULTS: the condition evaluator, a naming pass and a type library reader throw).
The window shows its user a box titled "Internal error", and the program's record on standard
error names the three places.

Arguments: the dazavaz-faults program, the Faults.vbp fixture, a settings file whose filter
enables the naming rule, a folder for the screenshot."""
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
    boxes = 0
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
            while True:
                box = driver.wait_for("Internal error", 60 if boxes == 0 else 6)
                if not box:
                    break
                boxes += 1
                time.sleep(1)
                if boxes == 1:
                    subprocess.run(["import", "-window", "root", os.path.join(out, f"internal-errors-{faults}.png")],
                                   env=driver.env)
                xdotool("windowactivate", "--sync", box)
                xdotool("key", "--window", box, "Return")
                time.sleep(2)
                if boxes > 3:
                    break
            if boxes == 0:
                subprocess.run(["import", "-window", "root", os.path.join(out, f"internal-errors-{faults}.png")],
                               env=driver.env)
            if not driver.wait_for("Codrovan.* - Faults", 20):
                failures.append(f"{faults}: the analysis did not end")
        finally:
            proc.kill()
            proc.wait()
    return boxes, open(log, encoding="utf-8", errors="replace").read()


boxes, recorded = run(",".join(places))
# The first fault opens the box; what came with it joins it.
if boxes < 1:
    failures.append("no internal error box")
for faults, place in places.items():
    if f"Internal error in {place}: test double:" not in recorded:
        failures.append(f"{faults}: no internal error of {place} recorded: {recorded[-1500:]}")

for failure in failures:
    print("FAIL:", failure)
if failures:
    sys.exit(1)
print(boxes, "internal error box(es); each double's fault recorded with its place")
