#!/usr/bin/env python3
"""Prints the short text summary of one analysis that tools/run shows without a display.

Usage: run-summary.py DOCUMENT REPORTS INPUT
  DOCUMENT  the probe's JSON document of the analysis
  REPORTS   the folder that holds it and the text reports beside it
  INPUT     the analysed file or folder as the user named it

The counts, the problems per kind (the most frequent first), the first ten problems with their file
and line, the first errors and notes, and where the full reports are and how to get them."""
import collections
import json
import os
import sys

KINDS_SHOWN = 20
PROBLEMS_SHOWN = 10
ERRORS_SHOWN = 5


def plural(count, word, words=None):
    return f"{count} {word if count == 1 else (words or word + 's')}"


def where(path, line, base):
    """A file relative to the analysed project's folder when it lies below it, with its line."""
    if not path:
        return "(no file)"
    shown = os.path.relpath(path, base) if path.startswith(base + os.sep) else path
    return f"{shown}:{line}" if line and line > 0 else shown


def shown_path(path):
    relative = os.path.relpath(path)
    return relative if not relative.startswith("..") else path


def main():
    document_path, reports, named = sys.argv[1:4]
    with open(document_path, encoding="utf-8") as f:
        document = json.load(f)
    base = os.path.dirname(document["input"]) if os.path.isfile(document["input"]) else document["input"]
    counts = document["counts"]
    seconds = document["seconds"]["total"]
    out = []
    out.append(f"Codrovan analysed {named} in {seconds:.2f} s: "
               + ", ".join([plural(counts["projects"], "project"), plural(counts["files"], "file"),
                            plural(counts["modules"], "module"), plural(counts["procedures"], "procedure"),
                            plural(counts["variables"], "variable"), plural(counts["controls"], "control")]) + ".")
    problems = document["problems"]
    out.append("")
    out.append(f"Problems: {len(problems)}" + (" (the stored problem filter's)" if problems else ""))
    kinds = collections.Counter(p["name"] for p in problems)
    for name, count in kinds.most_common(KINDS_SHOWN):
        out.append(f"  {count:6}  {name}")
    if len(kinds) > KINDS_SHOWN:
        rest = sum(count for _, count in kinds.most_common()[KINDS_SHOWN:])
        out.append(f"  {rest:6}  ... of {len(kinds) - KINDS_SHOWN} more kinds")
    if problems:
        out.append("")
        out.append(f"The first {min(PROBLEMS_SHOWN, len(problems))}:")
        for p in problems[:PROBLEMS_SHOWN]:
            out.append(f"  {where(p['file'], p['line'], base)}: {p['text'] or p['name']}")
    errors = document.get("errors", [])
    notes = document.get("notes", [])
    error_count = document.get("error_count", len(errors))
    out.append("")
    out.append(f"Errors: {error_count}" + (f", notes: {len(notes)}" if notes else ""))
    for e in errors[:ERRORS_SHOWN]:
        out.append(f"  {where(e['file'], e['line'], base)}: {e['text'].splitlines()[0] if e['text'] else ''}")
    for n in notes[:ERRORS_SHOWN]:
        out.append(f"  note: {n['text'].splitlines()[0] if n['text'] else ''}")
    out.append("")
    out.append("The full reports:")
    out.append(f"  {shown_path(document_path)}  (JSON: every file, procedure, variable and problem)")
    logged = os.path.join(reports, "errors.txt")
    if os.path.getsize(logged) > 0:
        out.append(f"  {shown_path(logged)}  (every error and note, as the probe wrote them)")
    for key, what in (("ProblemsByLocation", "the problems by file and line"),
                      ("ProblemsByDescription", "the problems by kind")):
        path = os.path.join(reports, key + ".txt")
        if os.path.exists(path):
            out.append(f"  {shown_path(path)}  ({what})")
    out.append("  tools/run --json FILE prints the JSON document on standard output; docs/probe.md lists")
    out.append("  the analysis probe's other reports (analysis-probe --report KEY --format text --out DIR FILE).")
    print("\n".join(out))


main()
