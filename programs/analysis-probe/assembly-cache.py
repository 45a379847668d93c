#!/usr/bin/env python3
"""The cache of the framework's assembly tables, through the probe.

Usage: assembly-cache.py PROBE FIXTURES
  FIXTURES  testsupport/fixtures (the Ledger solution: two VB.NET projects referencing the
            framework's System, System.Core, System.Drawing and System.Windows.Forms)

With Debian's mono reference assemblies (tools/install-deps installs them) the first analysis makes
a cache file of each framework assembly's tables in XDG_CACHE_HOME/codrovan/assemblies; the second
reads them and leaves them as they were; cut or foreign files are made anew; and every document is
the one of an analysis that cannot keep a cache (its cache folder lies under a file), which reads
each assembly's own tables."""
import json
import os
import re
import subprocess
import sys
import tempfile

probe, fixtures = sys.argv[1:3]
solution = os.path.join(fixtures, "Ledger", "Ledger.sln")
STORE = ["/usr/lib/mono", "/usr/lib/mono/4.5"]
if not os.path.isfile("/usr/lib/mono/4.5/mscorlib.dll"):
    sys.exit("Debian's mono reference assemblies are not installed (tools/install-deps installs them)")
failures = []


def analyse(cache):
    env = dict(os.environ, LC_ALL="C.UTF-8", TZ="UTC", CODROVAN_ASSEMBLY_FOLDERS=":".join(STORE),
               XDG_CACHE_HOME=cache)
    result = subprocess.run([probe, solution], capture_output=True, text=True, env=env)
    if result.returncode != 0:
        sys.exit(f"probe failed ({result.returncode}): {result.stderr[-2000:]}")
    # The seconds the phases took are the only part that differs between two runs.
    return re.sub(r'"seconds": \{[^}]*\}', '"seconds": {}', result.stdout, count=1)


def cache_files(cache):
    folder = os.path.join(cache, "codrovan", "assemblies")
    found = {}
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        path = os.path.join(folder, name)
        with open(path, "rb") as f:
            found[name] = (f.read(), os.stat(path).st_mtime_ns)
    return found


with tempfile.TemporaryDirectory(prefix="assembly-cache-") as scratch:
    blocked = os.path.join(scratch, "a-file")
    with open(blocked, "w") as f:
        f.write("not a folder\n")
    own = analyse(blocked)
    document = json.loads(own)
    read = {os.path.basename(f["path"]) for f in document["files"]
            if any(f["path"].startswith(folder + "/") for folder in STORE)}
    if not {"mscorlib.dll", "System.Windows.Forms.dll"} <= read:
        failures.append(f"the framework's assemblies read are {sorted(read)}")

    cache = os.path.join(scratch, "cache")
    if analyse(cache) != own:
        failures.append("cold cache: the document differs from the one read from the assemblies")
    made = cache_files(cache)
    if len(made) < 2 or any(not name.endswith(".tables") for name in made):
        failures.append(f"cold cache: files made {sorted(made)}")
    if analyse(cache) != own:
        failures.append("warm cache: the document differs")
    if cache_files(cache) != made:
        failures.append("warm cache: the cache files were written again")

    # Cut files, and another program's file in the place of one: made anew, the document the same.
    folder = os.path.join(cache, "codrovan", "assemblies")
    names = sorted(made)
    for name in names[:-1]:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(made[name][0][:len(made[name][0]) // 2])
    with open(os.path.join(folder, names[-1]), "wb") as f:
        f.write(b"[Desktop Entry]\nName=x\n")
    if analyse(cache) != own:
        failures.append("damaged cache: the document differs")
    again = cache_files(cache)
    if {name: data for name, (data, _) in again.items()} != {name: data for name, (data, _) in made.items()}:
        failures.append("damaged cache: the files were not made anew as they were")

if failures:
    sys.exit("\n".join(failures))
print(f"{len(made)} cache files made, read and made anew; the documents are the same")
