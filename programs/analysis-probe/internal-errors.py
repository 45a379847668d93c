#!/usr/bin/python3
"""A fault inside the analysis is an internal error that the probe's document lists, never a
quietly missing finding: the probe built with the test doubles (programs/faults) throws inside the
condition evaluator, a naming pass and a type library reader of the fixture Faults, one at a time
(CODROVAN_FAULTS), with a standard exception and with the program's own internal fault; one double
raises it inside a report, and one takes the constant resolvers out of the analysis in the middle
of it. Each run lists the one internal error with its place and exits 4, and counts nothing more
as passed over than the plain run; the run without a double lists none, exits 0 and has the
findings the doubles take away. A condition the evaluator cannot read (a VB error of the resolver)
is no internal error: the run counts it under "passed_over", one more than the plain run.

Arguments: the analysis-probe-faults program, the Faults.vbp fixture."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

probe, project = sys.argv[1:3]
failures = []


def run(faults, extra=()):
    env = dict(os.environ)
    env.pop("CODROVAN_FAULTS", None)
    if faults:
        env["CODROVAN_FAULTS"] = faults
    result = subprocess.run([probe, "--filter", "<Strict - Show all problems>", *extra, project],
                            capture_output=True, text=True, env=env)
    try:
        document = json.loads(result.stdout)
    except ValueError:
        failures.append(f"{faults or 'plain'}: no document (exit {result.returncode}): {result.stderr[-600:]!r}")
        return result.returncode, None
    return result.returncode, document


def texts(document):
    return [(p["rule"], p["line"], p["text"]) for p in document["problems"]]


code, plain = run("")
if plain is not None:
    if code != 0 or plain["internal_errors"]:
        failures.append(f"plain: exit {code}, internal errors {plain['internal_errors']}")
    if not isinstance(plain.get("passed_over"), int):
        failures.append(f"plain: no count of what was passed over: {plain.get('passed_over')!r}")
    if (308, 8, "Condition always False at run-time - FaultyFlag") not in texts(plain):
        failures.append(f"plain: no run-time condition finding: {texts(plain)}")
    if not any(rule == 56 for rule, _, _ in texts(plain)):
        failures.append("plain: no naming finding")

reports = tempfile.mkdtemp(prefix="internal-errors-")
report = ("--report", "Summary", "--format", "text", "--out", reports)
cases = [
    ("condition", (), "CodeFlowReview.ConstantConditions", "test double: the resolver failed on FaultyFlag"),
    ("naming", (), "Namewarden.RunSubPass", "test double: the gauge failed in a naming pass"),
    ("library", (), "LibInfo.ProcessLib", "test double: the progress failed while a type library was read"),
    # The program's own internal fault is no VB error that a handler passes over.
    ("internal-condition", (), "CodeFlowReview.ConstantConditions",
     "FaultyResolver.ResolveValue: test double: the resolver lost its service on FaultyFlag"),
    ("internal-naming", (), "Namewarden.RunSubPass", "FaultyGauge.Add: test double: the gauge lost its window"),
    ("internal-report", report, "AnalysisProbe.Report", "FaultyReport.Run: test double: the report lost its service"),
    # A service gone in the middle of the analysis ends phase 2 there, with its internal error.
    ("unwired-resolver", (), "AnalysisDriver.RunPhase2",
     "EvalWithPhase2.InitNew: the constant resolver is not installed for the analysis"),
]
for faults, extra, where, text in cases:
    code, document = run(faults, extra)
    if document is None:
        continue
    listed = [(e["where"], e["text"]) for e in document["internal_errors"]]
    if code != 4 or listed != [(where, text)]:
        failures.append(f"{faults}: exit {code}, internal errors {listed}")
    # The analysis itself ends as usual: its own errors are none, but for the phase a fault ended,
    # whose error says "Internal error".
    ended = ["An error occurred during analysis phase 2. Error #51: Internal error"] if faults == "unwired-resolver" else []
    if [e["text"] for e in document["errors"]] != ended:
        failures.append(f"{faults}: analysis errors {document['errors']}")
    # A fault is never counted as a failure the analysis was told to pass over.
    if plain is not None and document.get("passed_over") != plain.get("passed_over"):
        failures.append(f"{faults}: passed over {document.get('passed_over')!r}, plain {plain.get('passed_over')!r}")

# A condition the evaluator cannot read (a VB error, not a fault) is passed over as the flow review
# is told to: no internal error, no finding for it, and one more failure counted beside them.
code, unreadable = run("unreadable")
if unreadable is not None and plain is not None:
    if code != 0 or unreadable["internal_errors"]:
        failures.append(f"unreadable: exit {code}, internal errors {unreadable['internal_errors']}")
    if unreadable.get("passed_over") != plain.get("passed_over", 0) + 1:
        failures.append(f"unreadable: passed over {unreadable.get('passed_over')!r}, "
                        f"plain {plain.get('passed_over')!r}")
    if (308, 8, "Condition always False at run-time - FaultyFlag") in texts(unreadable):
        failures.append("unreadable: the condition it could not read was still found")

shutil.rmtree(reports, ignore_errors=True)
for failure in failures:
    print("FAIL:", failure)
if failures:
    sys.exit(1)
print("each double's fault is listed as an internal error; a plain run lists none")
