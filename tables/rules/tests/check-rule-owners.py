#!/usr/bin/env python3
"""Checks that every problem rule is raised from its owner file only.

    check-rule-owners.py SOURCE_DIR [--also FILE]... [--report]

The rule data tables/rules/Rules.def names each rule's owner file. A file raises a rule where its code
names the rule's constant (Rules::Name); the files below only read rules (texts, auto-fix, the
pass table, the liveness state that a directive keeps alive) and are not searched, and a line that
only asks about a rule (its switch, a directive that hides it) is no raise. A raise outside the
owner (and outside the files the rule's line still lists after it) fails the check; so does a rule of the data that nobody raises, or a number given to a store
directly. --also adds a file to the search (the test of this check gives it a crafted one);
--report prints the places that raise each rule."""
import collections
import os
import re
import sys

# Files that name rules without raising them.
READERS = {
    "tables/rules/RuleNumbers.h": "the named numbers",
    "passes/problems/ProblemTexts.cpp": "the texts of the problems",
    "passes/autofix/ProblemsAutoFix.cpp": "fixes problems that others raised",
    "passes/checks/CheckPasses.cpp": "the pass table switches rules on",
    "passes/deadcode/DeadCode.cpp": "a directive keeps a procedure alive",
    "passes/deadcode/DeadCodeLiveness.cpp": "a directive keeps a variable or type alive",
    "reports/ProblemSummaries.cpp": "counts the problems of rules that others raised",
    "passes/problems/FilterEditorBinding.cpp": "binds the filter editor's boxes to the rules they switch",
    "passes/problems/FilterPages.cpp": "the filter editor's pages with the rules each box shows",
}
# Lines that ask about a rule: whether it is on, what the filter sets for it, whether the store
# keeps it, whether a directive hides it, which rules a directive of a region or a Global.asax file
# concerns.
QUESTION = re.compile(r"RuleFlag\(|GetProblemKindEnabled\(|Keeps\(|HiddenByDirective\(|"
                      r"kRegionVisibleRules|kGlobalAsaxHiddenRules|\.Rules\[Rules::")
RAISE = re.compile(r"\bRules::(\w+)")
NUMBERED = re.compile(r"Problems\(\)\s*\.\s*Add\(\s*\d|problems_?\s*\.\s*Add\(\s*\d")
RULE = re.compile(r'CODROVAN_RULE\((\w+),\s*(\d+),\s*((?:"[^"]+"\s*,?\s*)+)\)')
SKIPPED_FOLDERS = {"build", ".git", "tests", "ui", "fuzz", "bench"}


def read_rules(source):
    """Rule name -> (owner, files that still raise it besides the owner)."""
    rules = {}
    numbers = set()
    with open(os.path.join(source, "tables", "rules", "Rules.def"), encoding="utf-8") as f:
        text = f.read()
    for m in RULE.finditer(text):
        name, number = m.group(1), int(m.group(2))
        files = re.findall(r'"([^"]+)"', m.group(3))
        if name in rules or number in numbers:
            sys.exit("Rules.def: %s (%d) twice" % (name, number))
        numbers.add(number)
        rules[name] = (files[0], set(files[1:]))
    return rules


def code_files(source):
    for folder, dirs, files in os.walk(source):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_FOLDERS)
        for name in sorted(files):
            if name.endswith((".cpp", ".h")):
                yield os.path.relpath(os.path.join(folder, name), source).replace(os.sep, "/")


def raise_places(source, extra):
    places = collections.defaultdict(collections.Counter)
    numbered = []
    for rel in list(code_files(source)) + extra:
        if rel in READERS:
            continue
        path = rel if os.path.isabs(rel) else os.path.join(source, rel)
        with open(path, encoding="utf-8", errors="replace") as f:
            for lineNr, line in enumerate(f, 1):
                code = line.split("//", 1)[0]
                if QUESTION.search(code):
                    continue
                for m in RAISE.finditer(code):
                    places[m.group(1)][rel] += 1
                if NUMBERED.search(code):
                    numbered.append("%s:%d" % (rel, lineNr))
    return places, numbered


def main(argv):
    if not argv or argv[0].startswith("-"):
        print(__doc__)
        return 2
    source = os.path.abspath(argv[0])
    extra = []
    report = False
    i = 1
    while i < len(argv):
        if argv[i] == "--also" and i + 1 < len(argv):
            extra.append(os.path.abspath(argv[i + 1]))
            i += 2
        elif argv[i] == "--report":
            report = True
            i += 1
        else:
            print("unknown argument:", argv[i])
            return 2
    rules = read_rules(source)
    places, numbered = raise_places(source, extra)
    faults = ["a number given to the store directly: " + where for where in numbered]
    for name in sorted(places):
        if name not in rules:
            faults.append("Rules::%s is not in Rules.def" % name)
    for name, (owner, debts) in sorted(rules.items()):
        if not os.path.exists(os.path.join(source, owner)):
            faults.append("%s: owner %s does not exist" % (name, owner))
        raised = places.get(name, {})
        if not raised:
            faults.append("%s: nobody raises it (owner %s)" % (name, owner))
        for rel in sorted(raised):
            if rel != owner and rel not in debts:
                faults.append("%s is raised in %s; its owner is %s" % (name, rel, owner))
        for rel in sorted(debts - set(raised)):
            faults.append("%s: %s no longer raises it; take it off the rule's line" % (name, rel))
    if report:
        for name in sorted(places, key=lambda n: rules.get(n, ("", None))[0]):
            print("%-42s %s" % (name, ", ".join("%s (%d)" % kv for kv in sorted(places[name].items()))))
        print("rules %d, raised from one file %d, from several %d, places %d" % (
            len(places), sum(1 for c in places.values() if len(c) == 1),
            sum(1 for c in places.values() if len(c) > 1), sum(sum(c.values()) for c in places.values())))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
