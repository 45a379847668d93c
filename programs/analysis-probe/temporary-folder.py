#!/usr/bin/python3
"""The probe leaves nothing in the temporary folder: after a summary of a group whose name table
goes to run files, and after HTML reports, the folder is as it was; a run killed (SIGKILL) while
its name table is in run files leaves no run file either.

Usage: temporary-folder.py PROBE SAMPLE.vbp"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile

# Every project of the group holds the one shared module, so each public procedure is entered once
# per project: 2,400,000 entries, more than the name table keeps in memory.
PROJECTS = 400
PROCEDURES = 6000


def group(work):
    with open(os.path.join(work, "Shared.bas"), "wb") as out:
        out.write(('Attribute VB_Name = "Shared"\r\n' +
                   "".join("Public Sub S%05d()\r\nEnd Sub\r\n" % i for i in range(PROCEDURES))).encode("cp1252"))
    lines = ["VBGROUP 5.0\r\n"]
    for p in range(PROJECTS):
        os.makedirs(os.path.join(work, "P%d" % p))
        with open(os.path.join(work, "P%d" % p, "P%d.vbp" % p), "wb") as out:
            out.write(('Type=Exe\r\nModule=Shared; ..\\Shared.bas\r\nName="P%d"\r\n' % p).encode("cp1252"))
        lines.append("%s=P%d\\P%d.vbp\r\n" % ("StartupProject" if p == 0 else "Project", p, p))
    with open(os.path.join(work, "All.vbg"), "wb") as out:
        out.write("".join(lines).encode("cp1252"))
    return os.path.join(work, "All.vbg")


def left(tmp):
    return sorted(os.path.relpath(os.path.join(root, name), tmp)
                  for root, dirs, files in os.walk(tmp) for name in dirs + files)


def run_files(pid, tmp):
    """The files the process has open in the temporary folder (their descriptors' targets): the
    name table's run files, which have no name ("#inode (deleted)") where the file system allows."""
    found = []
    try:
        for fd in os.listdir("/proc/%d/fd" % pid):
            try:
                target = os.readlink("/proc/%d/fd/%s" % (pid, fd))
            except OSError:
                continue
            if target.startswith(tmp + "/"):
                found.append(target)
    except OSError:
        pass
    return found


def main():
    probe, sample = sys.argv[1], sys.argv[2]
    scratch = tempfile.mkdtemp(prefix="temporary-folder-")
    failures = []
    try:
        tmp = os.path.join(scratch, "tmp")
        os.makedirs(tmp, mode=0o700)
        work = os.path.join(scratch, "work")
        os.makedirs(work)
        env = dict(os.environ, TMPDIR=tmp, XDG_CONFIG_HOME=os.path.join(scratch, "config"),
                   XDG_DATA_HOME=os.path.join(scratch, "data"), HOME=os.path.join(scratch, "home"))
        # Without a runtime folder of the session the probe takes its private temporary folder.
        env.pop("XDG_RUNTIME_DIR", None)
        vbg = group(work)
        runs = [("summary of the group", ["--summary", vbg]),
                ("all reports as HTML", ["--report", "all", "--format", "html", "--out",
                                         os.path.join(scratch, "html"), sample]),
                ("the Summary report as PDF", ["--report", "Summary", "--format", "pdf", "--out",
                                               os.path.join(scratch, "pdf"), sample])]
        for what, arguments in runs:
            done = subprocess.run([probe] + arguments, env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE)
            if done.returncode not in (0, 1):
                failures.append("%s: exit %d\n%s" % (what, done.returncode, done.stderr.decode(errors="replace")))
            if left(tmp):
                failures.append("%s left %s in the temporary folder" % (what, left(tmp)))
                shutil.rmtree(tmp)
                os.makedirs(tmp, mode=0o700)

        # Killed while the name table is in run files: the probe is watched until it holds one.
        process = subprocess.Popen([probe, "--summary", vbg], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        seen = []
        while not seen and process.poll() is None:
            seen = run_files(process.pid, tmp)
        if seen:
            process.send_signal(signal.SIGKILL)
        process.wait()
        if not seen:
            failures.append("the killed run ended (exit %d) before it held a run file" % process.returncode)
        else:
            files = [name for name in left(tmp) if os.path.isfile(os.path.join(tmp, name))]
            if files:
                failures.append("a run killed while it held %s left %s" % (seen, files))
        for failure in failures:
            print(failure)
        if not failures:
            print("nothing left in the temporary folder; the killed run held %s" % seen)
        return 1 if failures else 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
