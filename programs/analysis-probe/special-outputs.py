#!/usr/bin/python3
"""Runs the analysis probe with outputs it must not write as asked.

    special-outputs.py PROBE INPUT

Every output named by what is no file (a FIFO, and a device node: made with mknod where the test
may, else a link to /dev/null) is left as it was, with the input there and missing, and the run
says why ("... is not a regular file") and exits 1. Then every report of INPUT is written twice into one
folder, the second time with a limit on the size of a file (ulimit -f, so a write past it fails as
on a full disk): a report that fails keeps the file of the first run byte for byte and is listed
with its error, and a report listed as written is whole (no empty or cut file). A metrics database
is saved with --summary as without it, and one that cannot be saved fails the run.
"""
import json
import os
import resource
import shutil
import signal
import stat
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
import scriptsupport  # noqa: E402

SIZE_LIMIT = 4096


def run(probe, arguments, env, limit=None):
    def limited():
        if limit is not None:
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    child = subprocess.run([probe] + arguments, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           timeout=600, preexec_fn=limited)
    return child.returncode, child.stdout.decode("utf-8", "replace"), child.stderr.decode("utf-8", "replace")


def special(path, kind):
    """Makes a FIFO or a device node at path; answers a test of whether it is still one."""
    if kind == "fifo":
        os.mkfifo(path)
        return lambda: stat.S_ISFIFO(os.lstat(path).st_mode)
    try:
        os.mknod(path, 0o666 | stat.S_IFCHR, os.makedev(1, 3))
        return lambda: stat.S_ISCHR(os.lstat(path).st_mode)
    except PermissionError:
        os.symlink("/dev/null", path)
        return lambda: os.path.islink(path) and os.readlink(path) == "/dev/null"


def special_outputs(probe, input_path, scratch, env):
    failures = []
    outputs = [
        (["--code-pdf"], None),
        (["--save-sud"], None),
        (["--save-mtx"], None),
        (["--report", "Summary", "--format", "html", "--out"], "Summary.html"),
        (["--diagram", "0", "--format", "dot", "--out"], "0.dot"),
        (["--document", "source", "--format", "html", "--out"], "Document.html"),
    ]
    for n, (switches, name) in enumerate(outputs):
        for kind in ("fifo", "device"):
            for missing in (False, True):
                folder = os.path.join(scratch, "out%d-%s-%d" % (n, kind, missing))
                os.makedirs(folder)
                path = os.path.join(folder, name or "output")
                still = special(path, kind)
                target = input_path + (".missing.vbp" if missing else "")
                code, out, err = run(probe, switches + [path if name is None else folder, target], env)
                what = "%s on a %s%s" % (" ".join(switches), kind, " (input missing)" if missing else "")
                if not still():
                    failures.append("%s: the %s was replaced" % (what, kind))
                if not missing and (code != 1 or "is not a regular file" not in out + err):
                    failures.append("%s: exit %d without the refusal\n%s\n%s" % (what, code, out[-2000:], err[-2000:]))
    return failures


def saved_database(probe, input_path, scratch, env):
    """--save-mtx saves its database with --summary too, the same bytes as without it; a database
    that cannot be saved (its folder is a file) is an error of the run, which exits 1."""
    failures = []
    full, summary = os.path.join(scratch, "full.mtx"), os.path.join(scratch, "summary.mtx")
    code_full, _, _ = run(probe, ["--save-mtx", full, input_path], env)
    code_summary, _, _ = run(probe, ["--summary", "--save-mtx", summary, input_path], env)
    if code_full != 0 or code_summary != 0:
        failures.append("--save-mtx: exit %d, with --summary %d" % (code_full, code_summary))
    elif not os.path.isfile(summary):
        failures.append("--summary --save-mtx saved no database")
    else:
        with open(full, "rb") as one, open(summary, "rb") as other:
            if one.read() != other.read():
                failures.append("--summary --save-mtx saved another database than --save-mtx")
    blocked = os.path.join(full, "Inside.mtx")
    for switches in (["--save-mtx"], ["--summary", "--save-mtx"]):
        code, out, err = run(probe, switches + [blocked, input_path], env)
        if code != 1 or blocked not in out or blocked not in err:
            failures.append("%s into a file's name: exit %d\n%s\n%s" % (" ".join(switches), code, out[-2000:], err[-2000:]))
    return failures


def listed(document):
    return {r["key"]: r for r in document.get("reports", [])}


def full_disk(probe, input_path, scratch, env):
    folder = os.path.join(scratch, "reports")
    arguments = ["--report", "all", "--format", "html", "--out", folder, input_path]
    code, out, err = run(probe, arguments, env)
    first = listed(json.loads(out))
    before = {}
    for key, report in first.items():
        if not report.get("error") and os.path.isfile(report["path"]):
            with open(report["path"], "rb") as f:
                before[report["path"]] = f.read()
    code, out, err = run(probe, arguments, env, SIZE_LIMIT)
    try:
        second = listed(json.loads(out))
    except ValueError:
        return ["the run on a full disk printed no document (exit %d)\n%s" % (code, err[-2000:])]
    failures = []
    failed = 0
    for key, report in second.items():
        path = report["path"]
        if report.get("error"):
            failed += 1
            if path in before:
                with open(path, "rb") as f:
                    if f.read() != before[path]:
                        failures.append("%s failed (%s) and changed the older file" % (key, report["error"]))
        elif not os.path.isfile(path) or os.path.getsize(path) == 0:
            failures.append("%s is listed as written but %s is empty or missing" % (key, path))
        else:
            with open(path, "rb") as f:
                if not f.read().rstrip().upper().endswith(b"</HTML>"):
                    failures.append("%s is listed as written but %s is cut" % (key, path))
    large = [p for p, b in before.items() if len(b) > SIZE_LIMIT]
    if large and failed == 0:
        failures.append("%d reports are larger than the limit and none failed" % len(large))
    if code != 1 and failed:
        failures.append("exit %d with %d failed reports" % (code, failed))
    leftovers = [n for n in os.listdir(folder) if n.endswith(".tmp")]
    if leftovers:
        failures.append("temporary files left: %s" % leftovers[:5])
    print("full disk: %d reports, %d over %d bytes, %d failed" % (len(second), len(large), SIZE_LIMIT, failed))
    return failures


def main():
    probe, input_path = sys.argv[1], sys.argv[2]
    scratch = tempfile.mkdtemp(prefix="special-outputs-")
    try:
        env = scriptsupport.private_environment(scratch, scriptsupport.SHORT_FOLDERS)
        failures = (special_outputs(probe, input_path, scratch, env) + saved_database(probe, input_path, scratch, env) +
                    full_disk(probe, input_path, scratch, env))
        for failure in failures:
            print(failure)
        return 1 if failures else 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
