#!/usr/bin/env python3
"""Measures the complete analysis (phase 1, phase 2, problems and metrics) at growing sizes.

usage: bench-analysis.py PROBE FOLDER [--lines N]... [--project FILE]... [--set NAME FILE...]...
                          [--rounds N] [--cpus LIST]... [--framework yes|no]

For each N (default 100,000, 500,000 and 2,000,000) the generated classic project of N lines is
made once under FOLDER/bench-N (tools/generate-large-project.py) and analysed by the analysis
probe with --summary --metrics in a process of its own. Each row gives the lines analysed (the
physical lines of the source files that phase 1 reads), the
analysis seconds the probe reports, lines a second, the peak memory of the process and that peak
per million lines; each row after the first gives its ratio to the first (lines, seconds, memory),
so that a cost that grows faster than the size shows. Each FILE (a real project) gets a row of
its own, without ratios; each --set a row of several projects analysed one after another, their
seconds added, their peak and memory per million lines those of the project with the most (a set
of projects of one language against the peer).

Real projects are analysed as users run them, with the framework assemblies that are installed
(--framework no leaves them out); each real project is analysed once before it is measured, which
makes the assembly cache of the benchmark's own cache folder and reads the files into memory. With --rounds N
every row is measured N times, the rows taking turns in each round so that a change of the
machine's load reaches them all alike, and the medians are printed. Each --cpus LIST (as taskset
takes it: 0 or 0-3 or 0,2) measures every row again with the probe and the peer bound to those
processors; the probe's phase-1 workers are as many as the processors it may use.

The fixed cost is the peak memory of the probe on a project of one short module, measured first;
each row gives its peak per million lines above that cost too. Where the peer parsers are
installed (the timing script and its set-up beside the project folder, shared/peers, and their
packages under $PEERS_ENV, by default peers-env beside the shared folder), the same source files
are parsed by the peer of their language (VB.NET files by the VB.NET grammar, the files of a
VB 3-6 project by the VB6 grammar, the others by the VBA grammar) in the same run, and each row
gives the peer's seconds and the ratio of the peer's seconds to the analysis seconds (above 1:
the complete analysis is faster than the peer's syntax-only parse). Nothing is compared against a
limit: the figures are for reading."""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
_SCRATCH = tempfile.TemporaryDirectory(prefix="bench-analysis-")


# Whether the framework's assemblies are read where they are installed (set by main).
FRAMEWORK = True
# The processors the probe and the peer are bound to (None: those this process may use).
CPUS = None


def private_environment():
    """Settings, data and cache folders of the benchmark's own, so that a problem filter or an
    option stored by the user never changes what is measured."""
    env = dict(os.environ)
    if not FRAMEWORK:
        env["CODROVAN_ASSEMBLY_FOLDERS"] = ""
    for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
        path = os.path.join(_SCRATCH.name, name.lower())
        os.makedirs(path, mode=0o700, exist_ok=True)
        env[name] = path
    return env


def count_lines(probe, project):
    """Physical lines of the source files the analysis reads (those phase 1 gives lines), as a text
    editor counts them: the files come from a phase-1 run of the probe, so that a project whose
    sources lie in other folders counts them all."""
    env = private_environment()
    listing = subprocess.run([probe, "--phase1", project], check=True, capture_output=True, env=env).stdout
    total = 0
    for file in json.loads(listing)["files"]:
        if file.get("lines", 0) <= 0 or not os.path.isfile(file["path"]):
            continue
        with open(file["path"], "rb") as f:
            data = f.read()
        total += data.count(b"\n") + (1 if data and not data.endswith(b"\n") else 0)
    return total


def count_lines_apart(probe, project):
    """count_lines in a Python process of its own: a large listing read here would stay in this
    process's memory, and a child forked from it starts with that as its peak."""
    out = subprocess.run([sys.executable, os.path.abspath(__file__), "--count-lines", probe, project],
                         check=True, capture_output=True, text=True).stdout
    return int(out)


# The shared folder lies beside the project folder (or beside the folder of a work tree of it).
PEERS = next((p for p in (os.path.join(os.path.dirname(ROOT), "shared", "peers"),
                          os.path.join(os.path.dirname(os.path.dirname(ROOT)), "shared", "peers"))
              if os.path.isdir(p)), os.path.join(os.path.dirname(ROOT), "shared", "peers"))
# Where the set-up script installs them unless told otherwise: beside the shared folder.
PEERS_ENV = os.environ.get("PEERS_ENV", os.path.join(os.path.dirname(os.path.dirname(PEERS)), "peers-env"))
# grammar -> (runtime folder under PEERS_ENV, grammar module, decoding)
GRAMMARS = {"vb6": ("vba", "./vb6-addon", "cp1252"), "vba": ("vba", "tree-sitter-vba", "cp1252"),
            "vbnet": ("vbnet", "tree-sitter-vb-dotnet", "utf8")}


def peer_installed():
    return (os.path.isfile(os.path.join(PEERS, "ts-parse.js")) and
            all(os.path.isdir(os.path.join(PEERS_ENV, env, "node_modules")) for env, _, _ in GRAMMARS.values()))


def source_files(probe, project):
    """The source files phase 1 reads, by the peer grammar of their language."""
    listing = json.loads(subprocess.run([probe, "--phase1", project], check=True, capture_output=True,
                                        env=private_environment()).stdout)
    versions = {n + 1: p.get("vbversion", 0) for n, p in enumerate(listing.get("projects", []))}
    files = {name: [] for name in GRAMMARS}
    for file in listing["files"]:
        path = file["path"]
        if file.get("lines", 0) <= 0 or not os.path.isfile(path):
            continue
        if path.lower().endswith(".vb"):
            files["vbnet"].append(path)
        elif 3 <= versions.get(file.get("project", 0), 0) <= 6:
            files["vb6"].append(path)
        else:
            files["vba"].append(path)
    return files


def source_files_apart(probe, project):
    """source_files in a Python process of its own, for the reason count_lines_apart gives."""
    out = subprocess.run([sys.executable, os.path.abspath(__file__), "--source-files", probe, project],
                         check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def peer_seconds(files):
    """Seconds of the peers' timed passes over the files, each grammar on its own files."""
    total = 0.0
    for name, paths in files.items():
        if not paths:
            continue
        env, grammar, decode = GRAMMARS[name]
        with tempfile.NamedTemporaryFile("w", suffix=".list", delete=False, dir=_SCRATCH.name) as listing:
            listing.write("".join(p + "\n" for p in paths))
        out = subprocess.run(["node", os.path.join(PEERS, "ts-parse.js"), "--env", os.path.join(PEERS_ENV, env),
                              "--grammar", grammar, "--decode", decode, listing.name],
                             check=True, capture_output=True, text=True, cwd=PEERS, preexec_fn=bind).stdout
        total += json.loads(out)["seconds"]
    return total


def fixed_cost(probe):
    """Peak KB of the probe on a project of one short module: what any analysis costs."""
    folder = os.path.join(_SCRATCH.name, "fixed")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Fixed.vbp"), "wb") as f:
        f.write(b'Type=Exe\r\nModule=Main; Main.bas\r\nName="Fixed"\r\n')
    with open(os.path.join(folder, "Main.bas"), "wb") as f:
        f.write(b'Attribute VB_Name = "Main"\r\nOption Explicit\r\n\r\nSub Main()\r\nEnd Sub\r\n')
    return measure(probe, os.path.join(folder, "Fixed.vbp"))[1]


def generated(folder, lines):
    project = os.path.join(folder, f"bench-{lines}", "Bench.vbp")
    if not os.path.exists(project):
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "generate-large-project.py"),
                        os.path.dirname(project), str(lines)], check=True, stdout=sys.stderr)
    return project


def parse_cpus(text):
    """The processor numbers of a taskset list such as 0-3,6."""
    cpus = set()
    for part in text.split(","):
        first, _, last = part.partition("-")
        cpus.update(range(int(first), int(last or first) + 1))
    return cpus


def bind():
    """In a child before it runs: the processors of CPUS, when set."""
    if CPUS is not None:
        os.sched_setaffinity(0, CPUS)


def measure(probe, project):
    """(analysis seconds, peak resident KB) of one probe run in a process of its own."""
    env = private_environment()
    child = subprocess.Popen([probe, "--summary", "--metrics", project], stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, env=env, preexec_fn=bind)
    out = child.stdout.read()
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        raise SystemExit(f"bench: the probe failed on {project} (exit {child.returncode})")
    seconds = json.loads(out)["seconds"]["total"]
    return seconds, usage.ru_maxrss  # KB on Linux


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--count-lines":
        print(count_lines(sys.argv[2], sys.argv[3]))
        return 0
    if len(sys.argv) == 4 and sys.argv[1] == "--source-files":
        print(json.dumps(source_files(sys.argv[2], sys.argv[3])))
        return 0
    parser = argparse.ArgumentParser()
    parser.add_argument("probe")
    parser.add_argument("folder")
    parser.add_argument("--lines", type=int, action="append")
    parser.add_argument("--project", action="append", default=[])
    parser.add_argument("--set", nargs="+", action="append", default=[], metavar=("NAME", "FILE"))
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--cpus", action="append", default=[])
    parser.add_argument("--framework", choices=("yes", "no"), default="yes")
    args = parser.parse_args()
    if args.rounds < 1 or any(len(s) < 2 for s in args.set):
        parser.error("--rounds takes a number from 1; --set takes a name and at least one project")
    global FRAMEWORK, CPUS
    FRAMEWORK = args.framework == "yes"
    sizes = args.lines if args.lines is not None else [100_000, 500_000, 2_000_000]

    fixed_mb = fixed_cost(args.probe) / 1024
    peer = peer_installed()
    print(f"fixed cost: {fixed_mb:.0f} MB at peak (a project of one short module)")
    print(f"framework assemblies: {'read where installed' if FRAMEWORK else 'left out'}; "
          f"{args.rounds} round{'s' if args.rounds > 1 else ''}{', medians' if args.rounds > 1 else ''}; "
          f"load {os.getloadavg()[0]:.1f} at the start")
    if not peer:
        print(f"peer parsers not installed ({PEERS}/setup-env.sh, PEERS_ENV={PEERS_ENV}): no peer column")
    rows = [(f"generated {n:,}", [generated(args.folder, n)], True) for n in sizes]
    rows += [(os.path.basename(os.path.normpath(p)), [p], False) for p in args.project]
    rows += [(s[0], s[1:], False) for s in args.set]
    # What does not change from round to round: the lines and the peer's files of each row.
    project_lines = [[count_lines_apart(args.probe, p) for p in projects] for _, projects, _ in rows]
    lines_of = [sum(counts) for counts in project_lines]
    files_of = [[source_files_apart(args.probe, p) for p in projects] if peer else [] for _, projects, _ in rows]
    for cpus in args.cpus or [None]:
        CPUS = parse_cpus(cpus) if cpus is not None else None
        if cpus is not None:
            print(f"on processors {cpus}:")
        print(f"{'project':<40} {'lines':>10} {'seconds':>8} {'lines/s':>9} {'peak MB':>8} "
              f"{'MB/Mline':>9} {'above':>6} {'peer s':>7} {'x peer':>6}  ratio to first (lines, time, memory)")
        # A real project's first run makes the assembly cache; a generated one was just written.
        for _, projects, scaled in rows:
            for p in projects if not scaled else []:
                measure(args.probe, p)
        seconds_of = [[] for _ in rows]
        peaks_of = [[] for _ in rows]
        peers_of = [[] for _ in rows]
        for _ in range(args.rounds):
            for r, (_, projects, _) in enumerate(rows):
                runs = [measure(args.probe, p) for p in projects]
                seconds_of[r].append(sum(s for s, _ in runs))
                peaks_of[r].append([k for _, k in runs])
                if peer:
                    peers_of[r].append(sum(peer_seconds(f) for f in files_of[r]))
        first = None
        for r, (name, _, scaled) in enumerate(rows):
            lines = lines_of[r]
            seconds = statistics.median(seconds_of[r])
            # Of a set, each project's own peak per million lines: the highest is the set's.
            peaks_mb = [statistics.median(k[i] for k in peaks_of[r]) / 1024 for i in range(len(project_lines[r]))]
            peak_mb = max(peaks_mb)
            rate = lines / seconds if seconds > 0 else float("inf")
            per_million = max((m * 1_000_000 / n if n else 0) for m, n in zip(peaks_mb, project_lines[r]))
            above = max(((m - fixed_mb) * 1_000_000 / n if n else 0) for m, n in zip(peaks_mb, project_lines[r]))
            peer_cells = f"{'-':>7} {'-':>6}"
            if peer:
                peer_s = statistics.median(peers_of[r])
                peer_cells = f"{peer_s:>7.3f} {peer_s / seconds if seconds > 0 else 0:>6.2f}"
            ratio = ""
            if scaled:
                if first is None:
                    first = (lines, seconds, peak_mb)
                else:
                    ratio = (f"x{lines / first[0]:.2f}, x{seconds / first[1]:.2f}, "
                             f"x{peak_mb / first[2]:.2f}")
            print(f"{name[:40]:<40} {lines:>10,} {seconds:>8.3f} {rate:>9,.0f} {peak_mb:>8.0f} "
                  f"{per_million:>9.0f} {above:>6.0f} {peer_cells}  {ratio}", flush=True)
    print(f"load {os.getloadavg()[0]:.1f} at the end")
    return 0


if __name__ == "__main__":
    sys.exit(main())
