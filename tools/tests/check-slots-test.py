#!/usr/bin/env python3
"""tools/check-slots on crafted trees: slots the map lists pass; a static Current(), an Install
function or a Set...Hook that the map does not list fails, and so does a listed slot that no header
declares any more; a slot of a test folder, a call inside an inline body and a plain member named
Current do not count.

usage: check-slots-test.py CHECK-SLOTS
"""
import os
import subprocess
import sys
import tempfile

check = sys.argv[1]

HEADER = """#pragma once
namespace codrovan {
class Printers {
  public:
    static Printers& Current();
    Printers& Other() { return Current(); }
    int Current(int row) const;
};
namespace Hooks {
void SetYieldHook(int hook);
}
}  // namespace codrovan
"""
MAP = """# Map
## Process-wide state
| slot | header | why |
|---|---|---|
{rows}
## Next
"""
ROWS = ["| `Printers::Current()` | `low/Printers.h` | one per process |",
        "| `Hooks::SetYieldHook` | `low/Printers.h` | the toolkit's loop |"]
TEST_HEADER = "#pragma once\nclass Fake { public: static Fake& Current(); };\n"

cases = [
    # name, map rows, extra files, expected exit, expected text
    ("all listed", ROWS, {}, 0, "2 process-wide slots, 0 failures"),
    ("one unlisted", ROWS[:1], {}, 1, "not listed in ARCHITECTURE.md: Hooks::SetYieldHook in low/Printers.h"),
    ("listed but gone", ROWS + ["| `Gone::Install` | `low/Gone.h` | was |"], {}, 1,
     "listed in ARCHITECTURE.md but declared nowhere: Gone::Install in low/Gone.h"),
    ("tests do not count", ROWS, {"low/tests/Fake.h": TEST_HEADER}, 0, "2 process-wide slots, 0 failures"),
]

failed = 0
for name, rows, extra, code, text in cases:
    with tempfile.TemporaryDirectory() as base:
        os.makedirs(os.path.join(base, "low"))
        files = {"low/Printers.h": HEADER, "ARCHITECTURE.md": MAP.format(rows="\n".join(rows)), **extra}
        for path, body in files.items():
            os.makedirs(os.path.dirname(os.path.join(base, path)) or base, exist_ok=True)
            with open(os.path.join(base, path), "w") as f:
                f.write(body)
        done = subprocess.run([sys.executable, check, base], capture_output=True, text=True)
        if done.returncode != code or text not in done.stdout:
            print(f"FAIL {name}: exit {done.returncode}, output:\n{done.stdout}{done.stderr}")
            failed += 1
        else:
            print(f"ok {name}")
sys.exit(1 if failed else 0)
