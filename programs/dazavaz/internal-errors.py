#!/usr/bin/python3
"""Internal errors through the real program, under a virtual X display (xvfb-run -a): the analyzer
built with the test doubles (programs/faults) analyses the fixture Faults with doubles armed
(CODROVAN_FAULTS). The window names each place to its user once, in a box titled "Internal error"
(the faults of one stretch of an analysis in which the window runs no events share one box: it lets
its events in only every few hundredths of a second), and the program's record on standard error
names each fault with its place:
- the condition evaluator, a naming pass and a type library reader throw standard exceptions;
- the condition evaluator and a naming pass raise the program's own internal fault, and so does the
  Save metrics command (Ctrl+S) afterwards; given a second time it is recorded again, but its place
  has had its box;
- the report "Summary" of the Report menu raises the internal fault;
- the constant resolvers are taken out of the analysis in the middle of it: phase 2 ends at the
  fault, which the analysis error box reports as "Internal error" beside its own box.

Arguments: the dazavaz-faults program, the Faults.vbp fixture, a settings file whose filter
enables the naming rule, a folder for the screenshots."""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
from scriptsupport import Driver  # noqa: E402

program, project, settings, out = sys.argv[1:5]
failures = []


class Run:
    """One run of the program with the doubles `faults`: starts it, analyses the fixture and closes
    each box that opens; `boxes` are the internal error boxes seen, `log` standard error."""

    def __init__(self, name, faults):
        self.name = name
        # Each run starts from the settings file alone, as the first run of a user does (and
        # folders of its own: a killed run leaves its state behind).
        base = os.path.join(os.environ.get("TMPDIR", out), f"internal-errors-{name}")
        shutil.rmtree(base, ignore_errors=True)
        folders = {folder: os.path.join(base, folder) for folder in ("config", "data", "run", "home", "metrics")}
        for folder in folders.values():
            os.makedirs(folder, mode=0o700)
        os.makedirs(os.path.join(folders["config"], "codrovan"))
        shutil.copyfile(settings, os.path.join(folders["config"], "codrovan", "settings.ini"))
        # Save metrics writes into the folder the viewer's settings name.
        os.makedirs(os.path.join(folders["config"], "tallyscope"))
        with open(os.path.join(folders["config"], "tallyscope", "settings.ini"), "w", encoding="utf-8") as ini:
            ini.write(f"[Databases]\nSavePath={folders['metrics']}\n")
        self.driver = Driver(CODROVAN_FAULTS=faults, XDG_CONFIG_HOME=folders["config"],
                             XDG_DATA_HOME=folders["data"], XDG_RUNTIME_DIR=folders["run"], HOME=folders["home"])
        self.xdotool = self.driver.xdotool
        self.log = os.path.join(out, f"internal-errors-{name}.txt")
        self.boxes = []
        self.errors = open(self.log, "w")
        self.proc = subprocess.Popen([program, project], env=self.driver.env, stdout=subprocess.DEVNULL,
                                     stderr=self.errors)
        self.main = None

    def shot(self, label):
        subprocess.run(["import", "-window", "root", os.path.join(out, f"internal-errors-{self.name}-{label}.png")],
                       env=self.driver.env)

    def analyse(self):
        """The file selection answered with Analyze, its default button."""
        if not self.driver.wait_for("Codrovan.*"):
            failures.append(f"{self.name}: no main window")
            return False
        time.sleep(3)
        self.xdotool("key", "Return")
        return True

    def close_boxes(self, expected, first_wait, analysis_error=False):
        """Closes the internal error boxes that open, each with its OK button (Return), until
        `expected` more were seen and no other comes; with analysis_error, also the analysis error
        box of the phase that the fault ended (titled as the program), with its default button.
        The key goes to the focused box through the X test extension: a key sent to a window
        (key --window) reached the boxes that opened after it too and closed them unseen."""
        wanted = len(self.boxes) + expected
        wait = first_wait
        while True:
            box = self.driver.wait_for("Internal error", wait if len(self.boxes) < wanted else 5)
            if not box:
                break
            time.sleep(1)
            self.boxes.append(box)
            self.shot(str(len(self.boxes)))
            self.xdotool("windowactivate", "--sync", box)
            self.xdotool("key", "Return")
            time.sleep(2)
            wait = 20
            if len(self.boxes) > wanted + 2:
                break
        if analysis_error:
            box = self.visible("Codrovan", 20)
            if not box:
                failures.append(f"{self.name}: no analysis error box")
            else:
                self.shot("analysis-error")
                self.xdotool("windowactivate", "--sync", box)
                self.xdotool("key", "Return")
                time.sleep(2)

    def visible(self, name, seconds):
        """The first shown window of that exact name (the program keeps a hidden window titled as
        itself)."""
        end = time.time() + seconds
        while time.time() < end:
            found = self.xdotool("search", "--onlyvisible", "--name", f"^{name}$")
            if found:
                return found[0]
            time.sleep(0.5)
        return None

    def analysed(self):
        self.main = self.driver.wait_for("Codrovan.* - Faults", 30)
        if not self.main:
            self.shot("end")
            failures.append(f"{self.name}: the analysis did not end")
        return self.main

    def keys(self, *keys):
        """Keys to the main window, one after the other, once a click into its code view made it
        the window that takes the keys (there is no window manager to do it)."""
        self.xdotool("mousemove", "--window", self.main, "600", "200", "click", "1")
        time.sleep(1)
        for key in keys:
            self.xdotool("key", key)
            time.sleep(1)

    def end(self):
        self.proc.kill()
        self.proc.wait()
        self.errors.close()
        return open(self.log, encoding="utf-8", errors="replace").read()


def expect(run, places, recorded, boxes=None):
    """One box per place, or as few as `boxes` (least, most) where faults may share one; each fault
    recorded with its place and text."""
    least, most = boxes or (len(places), len(places))
    if not least <= len(run.boxes) <= most:
        failures.append(f"{run.name}: {len(run.boxes)} internal error box(es) for {len(places)} places "
                        f"(screenshots in {out})")
    for place, text in places:
        if f"Internal error in {place}: {text}" not in recorded:
            failures.append(f"{run.name}: no internal error of {place} recorded: {recorded[-1500:]}")


# The standard exceptions of three stages of the analysis (a type library read in phase 1, the flow
# review of phase 2, a naming pass after it), with the window's events let in between: each place's
# first fault opens a box of its own, one after the other.
run = Run("std", "condition,library,naming")
try:
    if run.analyse():
        run.close_boxes(3, 60)
        run.analysed()
finally:
    recorded = run.end()
expect(run, [("CodeFlowReview.ConstantConditions", "test double:"), ("LibInfo.ProcessLib", "test double:"),
             ("Namewarden.RunSubPass", "test double:")], recorded, boxes=(1, 3))

# The program's own internal fault in the flow review and a naming pass, then in a window command:
# Save metrics fails in the naming metrics; the second Save metrics is recorded, but its place has
# had its box.
run = Run("internal", "internal-condition,internal-naming,internal-command")
try:
    if run.analyse():
        run.close_boxes(2, 60)
        if run.analysed():
            analysisBoxes = len(run.boxes)
            run.keys("ctrl+s")
            run.close_boxes(1, 20)
            run.keys("ctrl+s")
            run.close_boxes(0, 5)
            if len(run.boxes) != analysisBoxes + 1:
                failures.append(f"internal: {len(run.boxes) - analysisBoxes} boxes for the command's place")
            run.shot("after")
finally:
    recorded = run.end()
command = "DazavazApplication.notify", "FaultyNamingMetrics: test double: the naming metrics lost their service"
expect(run, [("CodeFlowReview.ConstantConditions",
              "FaultyResolver.ResolveValue: test double: the resolver lost its service on FaultyFlag"),
             ("Namewarden.RunSubPass", "FaultyGauge.Add: test double: the gauge lost its window"), command], recorded,
       boxes=(2, 3))
if recorded.count(f"Internal error in {command[0]}: {command[1]}") != 2:
    failures.append(f"internal: the second Save metrics was not recorded: {recorded[-1500:]}")

# A report of the Report menu: its last item, the Summary report.
run = Run("report", "internal-report")
try:
    if run.analyse() and run.analysed():
        run.keys("alt+r", "Up", "Return")
        run.close_boxes(1, 20)
finally:
    recorded = run.end()
expect(run, [("DazavazApplication.notify", "FaultyReport.Run: test double: the report lost its service")], recorded)

# A service taken out in the middle of the analysis.
run = Run("unwired", "unwired-resolver")
try:
    if run.analyse():
        run.close_boxes(1, 60, analysis_error=True)
finally:
    recorded = run.end()
expect(run, [("AnalysisDriver.RunPhase2",
              "EvalWithPhase2.InitNew: the constant resolver is not installed for the analysis")], recorded)

for failure in failures:
    print("FAIL:", failure)
if failures:
    sys.exit(1)
print("each place's internal error shown in one box and recorded with its place")
