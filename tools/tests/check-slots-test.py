#!/usr/bin/env python3
"""tools/check-slots on crafted libraries: a library whose writable objects the table lists passes;
an unlisted static (a function-local one, a static member) fails, and so does a row that names
nothing in its library (in an optimised build it is only reported); read-only constants and the
guard variables of local statics do not count.

usage: check-slots-test.py CHECK-SLOTS CXX
"""
import os
import subprocess
import sys
import tempfile

check, cxx = sys.argv[1], sys.argv[2]

SOURCE = """#include <string>
namespace low {
constexpr int kLimit = 4;
const char* const kName = "low";
int counter = 0;
struct Printers { static Printers* current; };
Printers* Printers::current = nullptr;
std::string& Cache() { static std::string cache(kName); return cache; }
int Next() { return counter += kLimit; }
}
"""
MAP = """# Map
## Process-wide state
| object | library | why |
|---|---|---|
{rows}
## Next
"""
ROWS = ["| `low::counter`, `low::Printers::current` | `codrovan_low` | one per process |",
        "| `low::Cache[*]()::cache` | `codrovan_low` | made once |"]

cases = [
    # name, map rows, expected exit, expected text, switches
    ("all listed", ROWS, 0, "3 process-wide objects in 1 libraries, 0 failures"),
    ("an unlisted local static", ROWS[:1], 1, "not listed in ARCHITECTURE.md: low::Cache[abi:cxx11]()::cache in codrovan_low"),
    ("an unlisted static member", ["| `low::counter` | `codrovan_low` | x |"] + ROWS[1:], 1,
     "not listed in ARCHITECTURE.md: low::Printers::current in codrovan_low"),
    ("listed but gone", ROWS + ["| `low::gone` | `codrovan_low` | was |"], 1,
     "listed in ARCHITECTURE.md but found in no library: low::gone in codrovan_low"),
    ("a row of another library", ROWS + ["| `high::state` | `codrovan_high` | not read here |"], 0, "0 failures"),
    ("listed but gone, optimised", ROWS + ["| `low::gone` | `codrovan_low` | was |"], 0,
     "low::gone in codrovan_low (an optimised build may fold it away)", ["--optimized"]),
    ("an unlisted local static, optimised", ROWS[:1], 1,
     "not listed in ARCHITECTURE.md: low::Cache[abi:cxx11]()::cache in codrovan_low", ["--optimized"]),
]

failed = 0
with tempfile.TemporaryDirectory() as tmp:
    source = os.path.join(tmp, "Low.cpp")
    with open(source, "w") as out:
        out.write(SOURCE)
    obj = os.path.join(tmp, "Low.o")
    library = os.path.join(tmp, "libcodrovan_low.a")
    subprocess.run([cxx, "-std=c++20", "-c", source, "-o", obj], check=True)
    subprocess.run(["ar", "rcs", library, obj], check=True)
    for name, rows, code, text, *switches in cases:
        architecture = os.path.join(tmp, "ARCHITECTURE.md")
        with open(architecture, "w") as out:
            out.write(MAP.format(rows="\n".join(rows)))
        run = subprocess.run([sys.executable, check, "--architecture", architecture, *sum(switches, []), library],
                             capture_output=True, text=True)
        if run.returncode != code or text not in run.stdout:
            print(f"FAIL {name}: exit {run.returncode}, output:\n{run.stdout}{run.stderr}")
            failed += 1
        else:
            print(f"ok   {name}")
sys.exit(1 if failed else 0)
