#!/usr/bin/python3
"""usage: host-exports.py PROGRAM LIBRARY -- the program exports every call the bitmap scaling
library leaves undefined, and the library lies beside it under the name picture scaling opens."""
import os
import subprocess
import sys

program, library = sys.argv[1:3]


def symbols(path, which):
    out = subprocess.run(["nm", "-D", which, path], check=True, capture_output=True, text=True).stdout
    return {line.split()[-1] for line in out.splitlines() if line.strip()}


def project_libraries(path):
    """The project's own shared objects the program loads (a test build links its libraries so),
    whose exports serve the library as the program's own do."""
    out = subprocess.run(["ldd", path], check=True, capture_output=True, text=True).stdout
    found = []
    # "NAME => PATH (0xADDRESS)": the path runs to the last " (", since the clone's folder may hold
    # blanks.
    for line in out.splitlines():
        name, arrow, rest = line.strip().partition(" => ")
        if arrow and name.startswith("libcodrovan_") and " (" in rest:
            found.append(rest.rpartition(" (")[0])
    return found


needed = {s for s in symbols(library, "--undefined-only") if s.startswith("Codrovan")}
exported = symbols(program, "--defined-only")
for shared in project_libraries(program):
    exported |= symbols(shared, "--defined-only")
missing = needed - exported
if len(needed) != 7 or missing:
    sys.exit(f"the library needs {sorted(needed)}; the program lacks {sorted(missing)}")
if os.path.dirname(os.path.abspath(library)) != os.path.dirname(os.path.abspath(program)):
    sys.exit(f"{library} is not beside {program}")
if os.path.basename(library) != "libzoomlet.so":
    sys.exit(f"{library}: not the name picture scaling opens")
print(f"{program} exports {len(needed)} calls; {library} beside it")
