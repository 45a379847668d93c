#!/usr/bin/python3
"""Reports from the command line on the shared fixture projects, compared with the committed expected
texts, and every other format compared with those texts by an independent reader (Python's csv module
for CSV; the readers of the later formats join here as their devices land).

    reports.py PROBE FIXTURES [--regenerate]

FIXTURES is testsupport/fixtures: the projects are copied to a temporary folder with the file dates of
its file-dates.txt. Its expected/ folder holds per fixture and key the text file (KEY.txt) and the CSV
file (KEY.csv) the reports must write; the rows of the machine's memory are masked. With --regenerate
they are written anew, for one reviewed diff after a fixture or a report changed.
"""
import csv
from collections import Counter
import io
import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
import scriptsupport  # noqa: E402

PROBE, FIXTURES = sys.argv[1], sys.argv[2]
REGENERATE = "--regenerate" in sys.argv[3:]
sys.path.insert(0, FIXTURES)
import fixture_tree  # noqa: E402

# The keys whose texts are committed, and the clock of their footers.
TEXT_KEYS = ["Status", "ProblemsByLocation", "Dictionary", "Modulelist", "Interfaces", "Namespaces",
             "ModuleInterfaces1", "ModuleInterfaces2", "ModuleInterfaces3", "Variables", "Constants", "Structs",
             "Filelist", "Procedurelist", "ProcedurelistAlphabetical", "FileSizesAndDates", "CompDir",
             "FileDependencyLevels", "Subsystems", "VariableUse", "DeadProcedures", "DeadStats", "Compatibility",
             "Quality", "Xref", "XrefProc", "XrefVar", "XrefConst", "FileDependencyTree", "FDA", "CallTreeAll"]
# The tree reports end a text with a tip on following links that outputs with links leave out: their
# other formats are not compared with the text.
TEXT_ONLY = {"FileDependencyTree", "CallTreeAll"}
# The module member reports of the seventeen types.
MEMBER_KEYS = ["AllProceduresAndVariables", "DataInput", "DataOutput", "ExternalAccess", "ExternalDataInput",
               "ExternalDataOutput", "ModuleData", "PrivateData", "DataReadAccess", "DataWriteAccess", "Properties",
               "Procedures", "Methods", "Events", "Constructors", "ConstructorsAndFinalizers",
               "ProceduresWithOutParameters"]
TEXT_KEYS += MEMBER_KEYS
# The constants with equal values, the string literals and the duplicated code.
TEXT_KEYS += ["ConstantDuplicates", "StringLiteralAnalysis", "StringLiteralList", "DuplicateCode"]
# The reports whose tables hold folders go as CSV, where a long folder is never wrapped: the folder
# the fixtures are copied to differs from machine to machine.
CSV_KEYS = ["ProblemsByLocation", "Dictionary", "MetricsP", "Files", "DLLs", "FilesAndDazavazs"]
NOW = "2026-01-15T10:00:00"
# The reports of one picked item whose texts are committed: fixture, key, item.
SELECTED = [("Inventory", "TypeMembers", "modCodes.Customer"), ("Inventory", "CallTreeModule", "Stock.frmMain"),
            ("Inventory", "CallTreeProcedure", "Stock.frmMain.cmdAction_Click"),
            ("Inventory", "Need", "Stock.frmMain.cmdAction_Click")]
INPUTS = {
    "Inventory": ("Inventory/Inventory.vbg", ["Gr\u00f6\u00dfe", "Pr\u00fcfsumme"]),
    "Ledger": ("Ledger/Ledger.sln", ["W\u00e4hrung"]),
    "Toolbox": ("Toolbox/Toolbox.vbp", []),
    # A folder analysed without a project file.
    "Shared": ("Inventory/Shared", []),
}
# The keys an input does not get: "Files and projects" needs more than one project, the VB.NET
# compatibility report projects that are all VB6, the namespace list namespaces.
SKIP = {"Inventory": {"Namespaces"}, "Toolbox": {"FilesAndDazavazs", "Namespaces"},
        "Shared": {"FilesAndDazavazs", "Namespaces"}, "Ledger": {"Compatibility"}}
# Every key whose condition holds after a complete analysis, in the order of the report table.
ALL_KEYS = ["Status", "ModuleDataSize", "CallTreeAll", "ConstantDuplicates", "DuplicateCode", "Filelist", "Files", "FileSizesAndDates", "FilesAndDazavazs", "Modulelist", "Procedurelist",
            "ProcedurelistAlphabetical", "Variables", "Constants", "Structs", "Dictionary", "Xref", "XrefProc", "XrefVar", "XrefConst",
            "FileDependencyTree", "FDA", "FileDependencyLevels",
            "Subsystems", "NonCohesiveClasses", "VariableUse", "ModuleInterfaces1", "ModuleInterfaces2",
            "ModuleInterfaces3", "Interfaces", *MEMBER_KEYS, "CompDir", "DLLs", "StringLiteralAnalysis", "StringLiteralList", "Forms", "Menu", "Ctrl", "Hotkey", "ProblemsByLocation",
            "ProblemsByDescription", "ProblemStats", "DeadProcedures", "DeadStats", "Quality", "Summary", "Compatibility",
            "MetricsP", "MetricsM"]
# The C locale: "." decimal, no thousands separator, "," between cells, month/day/year dates; and
# settings of its own, so that a filter or an option stored elsewhere never changes a report.
WORK = tempfile.TemporaryDirectory()
ENV = scriptsupport.private_environment(WORK.name, scriptsupport.SHORT_FOLDERS)
# The folder the fixtures are copied to, written as FIXTURES in the expected texts.
ROOT = []
MEMORY = re.compile(r"^(\"?Physical memory (?:total|free)\"?)([ ,]+)\"?\d+\"?", re.M)
check = scriptsupport.Checks()


def probe(*args):
    run = subprocess.run([PROBE, *args], capture_output=True, env=ENV)
    document = json.loads(run.stdout.decode("utf-8")) if run.returncode in (0, 1) and run.stdout else None
    return run.returncode, document, run.stderr.decode("utf-8", "replace")


def decode(data):
    """A report as text with CR LF line ends, as the committed texts hold it. The devices write what a
    person reads as UTF-8 (CSV with its byte-order mark) with LF line ends; committed texts are ANSI
    with CR LF."""
    if data.startswith(b"\xef\xbb\xbf"):
        data = data[3:]
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        text = data.decode("cp1252")
    return text if "\r\n" in text else text.replace("\n", "\r\n")


def check_readable(name, data, fmt):
    """Text and CSV reports: UTF-8 (CSV with its mark, text without), every line ended by LF alone."""
    bom = data.startswith(b"\xef\xbb\xbf")
    check(bom == (fmt == "csv"), f"{name}: byte-order mark {bom} in a {fmt} report")
    check(b"\r" not in data, f"{name}: a CR in a {fmt} report")
    try:
        data.decode("utf-8")
    except UnicodeDecodeError as error:
        check(False, f"{name}: not UTF-8 ({error})")


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def masked(text):
    """The report without the figures and the folders of the machine it ran on. The blanks before a
    right-aligned figure go with it: free memory that gains a digit must not move the mask."""
    for root in ROOT:
        text = text.replace(root, "FIXTURES")
    return MEMORY.sub(lambda m: m.group(1) + ("," if "," in m.group(2) else " ") + "#", text)


def masked_bytes(data):
    for root in ROOT:
        data = data.replace(root.encode("utf-8"), b"FIXTURES")
    return data


def words_of_text(text):
    """The words of a text report: rulers and heading underlines left out, case folded."""
    words = []
    for line in text.split("\r\n"):
        if re.fullmatch(r"[_~=-]*", line.strip()):
            continue
        words += line.split()
    return normalized(words)


def words_of_csv(text):
    """The words of a CSV report, cell by cell, as csv reads them. The device doubles the quotes of a
    plain line too, where a reader takes them as they stand."""
    # A plain line may begin with a quote itself (a string literal, doubled as '""""'): one that
    # begins with a doubled quote, whose quotes all come in pairs and that holds no comma is no
    # quoted cell (a cell's text never starts with a lone doubled quote; '""' alone is an empty cell).
    def plain(line):
        return line.startswith('""') and line != '""' and "," not in line and re.fullmatch(r'([^"]|"")*', line)
    text = "\r\n".join('"' + line + '"' if plain(line) else line if line.startswith('"') else line.replace('""', '"')
                       for line in text.split("\r\n"))
    words = []
    for row in csv.reader(io.StringIO(text, newline=""), delimiter=","):
        for cell in row:
            # The apostrophe that keeps a spreadsheet from reading a cell as a formula is not shown.
            if re.match(r"'[=+\-@]", cell):
                cell = cell[1:]
            words += cell.split()
    return normalized(words)


def normalized(words):
    out = []
    for word in words:
        # Headings are capitals in both, titles only in CSV; "***" frames a CSV heading, "--" ends a
        # CSV report; a ruler of "_" (a line of its own in the text) is no word; dashes between title
        # parts and in ranges are en dashes or hyphens; a plain CSV line splits into cells at its commas.
        word = word.replace("\u2013", "-").strip(",")
        if word in ("***", "--", "-", "") or re.fullmatch(r"_{10,}", word):
            continue
        # Digits grouped in a text are one number in a spreadsheet.
        word = re.sub(r"(?<=\d),(?=\d{3}\b)", "", word)
        out.append(word.upper())
    return out


def read_csv(path):
    """A CSV report as (its words, its headings)."""
    text = masked(decode(read_bytes(path)))
    return words_of_csv(text), re.findall(r"^\*\*\* (.*) \*\*\*$", text, re.M)


# The independent reader of each format other than text: extension, and a function that gives the
# words of a report file and its headings in order.
def read_html(path):
    """An HTML report as html5lib reads it: the words of its body (no style sheet, no head), and its
    headings."""
    import html5lib
    data = read_bytes(path)
    for root in ROOT:
        # The device offers a line break after some characters of a long word ("_<WBR/>").
        pattern = b"(?:<WBR/>)?".join(re.escape(bytes([c])) for c in root.encode("utf-8"))
        data = re.sub(pattern, b"FIXTURES", data, flags=re.I)
    document = html5lib.parse(data, treebuilder="etree", namespaceHTMLElements=False)
    body = document.find("body")
    for parent in body.iter():
        for child in list(parent):
            if child.tag in ("style", "script"):
                parent.remove(child)
    text = masked(" ".join(body.itertext()).replace("\u00a0", " "))
    words = re.sub(r"(Physical memory (?:total|free)\s+)\d+", r"\1#", text).split()
    headings = [" ".join("".join(h.itertext()).split()) for h in body.iter() if h.tag in ("h2", "h3", "h4")]
    return normalized(words), headings


READERS = {"csv": ("csv", read_csv), "html": ("html", read_html)}


def same_content(text, other):
    """Where a report in another format says something other than its text: None when they agree.
    The text wraps a cell too long for its column onto the next line ("Sco" / "pe"), so the words of
    both are compared as the characters they hold, and the other's headings must come in the text in
    order."""
    got, headings = other
    want = words_of_text(text)
    if want != got and Counter("".join(want)) != Counter("".join(got)):
        extra = Counter("".join(got)) - Counter("".join(want))
        lacking = Counter("".join(want)) - Counter("".join(got))
        return f"characters only in the other file {dict(extra)}, only in the text {dict(lacking)}"
    at = 0
    upper = text.upper()
    for heading in headings:
        found = upper.find(heading.replace("\u2013", "-").upper(), at)
        if found < 0:
            return f"the heading {heading} is not in the text, or not in that order"
        at = found + len(heading)
    return None


with tempfile.TemporaryDirectory() as scratch:
    sources = fixture_tree.copy(FIXTURES, os.path.join(scratch, "src"))
    ROOT.append(sources)
    for name, (entry, names) in INPUTS.items():
        entry = os.path.join(sources, entry)
        # The committed texts, and the CSV files of the same reports read against them.
        texts = {}
        text_keys = [k for k in TEXT_KEYS if k not in SKIP.get(name, ())]
        csv_keys = [k for k in CSV_KEYS if k not in SKIP.get(name, ())]
        for fmt, keys, ext in (("text", text_keys, "txt"), ("csv", csv_keys, "csv")):
            folder = os.path.join(scratch, name, fmt)
            status, document, err = probe("--report", ",".join(keys), "--format", fmt, "--out", folder,
                                          "--now", NOW, entry)
            if not check(status == 0 and document, f"{name}: {fmt} run exits {status}: {err}"):
                continue
            listed = document.get("reports", [])
            check([r["key"] for r in listed] == keys, f"{name}: reports listed {listed}")
            for report in listed:
                key = report["key"]
                path = os.path.join(folder, key + "." + ext)
                check(report["path"] == path and report["format"] == fmt and report["error"] == "",
                      f"{name}: {report}")
                data = read_bytes(path)
                check(report["bytes"] == len(data), f"{name}/{key}: {report['bytes']} bytes listed, {len(data)} written")
                check_readable(f"{name}/{key}", data, fmt)
                text = decode(data)
                if fmt == "csv":
                    rows = list(csv.reader(io.StringIO(text, newline=""), delimiter=","))
                    check(any(len(row) > 1 for row in rows), f"{name}/{key}: no table rows")
                    # A plain line (a title, a heading, a note) doubles its quotes as a cell does.
                    check(all(line.startswith('"') or re.fullmatch(r'([^"]|"")*', line) for line in text.split("\r\n")),
                          f"{name}/{key}: a plain line holds a single quote")
                else:
                    texts[key] = masked(text)
                    if key == "Quality":
                        # The verdict of a real project lies on the scale.
                        level = re.search(r"^Overall quality level +(\d+)\.0 +(Questionable|Moderate|Good|Excellent)",
                                          text, re.M)
                        check(level and 0 <= int(level.group(1)) <= 10, f"{name}/Quality: no overall level")
                expected = os.path.join(FIXTURES, "expected", name, key + "." + ext)
                if REGENERATE:
                    os.makedirs(os.path.dirname(expected), exist_ok=True)
                    with open(expected, "wb") as f:
                        f.write(masked_bytes(data) if fmt == "csv" else masked(text).encode("cp1252" if data[:3] != b"\xef\xbb\xbf" else "utf-8-sig"))
                elif fmt == "csv":
                    check(os.path.exists(expected) and read_bytes(expected) == masked_bytes(data),
                          f"{name}/{key}: differs from {expected}")
                else:
                    check(os.path.exists(expected) and decode(read_bytes(expected)) == masked(text),
                          f"{name}/{key}: differs from {expected}")
            if fmt == "csv":
                alltext = "".join(decode(read_bytes(os.path.join(folder, k + ".csv"))) for k in keys)
                for n in names:
                    check(n in alltext, f"{name}: the name {n} is not in the CSV reports")
        # Every other format says what the committed text says, as its independent reader reads it.
        for fmt, (ext, read) in READERS.items():
            folder = os.path.join(scratch, name, fmt + "-of-text")
            status, document, err = probe("--report", ",".join(text_keys), "--format", fmt, "--out", folder,
                                          "--now", NOW, entry)
            if not check(status == 0, f"{name}: {fmt} of the text keys exits {status}: {err}"):
                continue
            for key in text_keys:
                expected = os.path.join(FIXTURES, "expected", name, key + ".txt")
                if key in TEXT_ONLY or not os.path.exists(expected):
                    continue
                differs = same_content(decode(read_bytes(expected)), read(os.path.join(folder, key + "." + ext)))
                check(differs is None, f"{name}/{key}: the {fmt} file says other than the text: {differs}")

        # Two runs with the same clock write the same bytes, also into a folder that holds them.
        first = os.path.join(scratch, name, "csv")
        second = os.path.join(scratch, name, "second")
        for out in (second, first):
            status, _, err = probe("--report", ",".join(csv_keys), "--format", "csv", "--out", out,
                                   "--now", NOW, entry)
            check(status == 0, f"{name}: rerun exits {status}: {err}")
        for key in csv_keys:
            check(read_bytes(os.path.join(first, key + ".csv")) == read_bytes(os.path.join(second, key + ".csv")),
                  f"{name}/{key}: a rerun differs")
        check(sorted(os.listdir(first)) == sorted(k + ".csv" for k in csv_keys), f"{name}: {os.listdir(first)}")

        # The summary report after a complete analysis and after phase 1 alone, each against its text.
        for extra, committed in (([], "Summary.txt"), (["--phase1"], "Summary-phase1.txt")):
            folder = os.path.join(scratch, name, "summary" + "".join(extra))
            status, document, err = probe("--report", "Summary", "--format", "text", "--out", folder, "--now", NOW,
                                          *extra, entry)
            if not check(status == 0 and document, f"{name}: summary {extra} exits {status}: {err}"):
                continue
            data = read_bytes(os.path.join(folder, "Summary.txt"))
            expected = os.path.join(FIXTURES, "expected", name, committed)
            if REGENERATE:
                with open(expected, "wb") as f:
                    f.write(data)
            else:
                check(os.path.exists(expected) and read_bytes(expected) == data, f"{name}: differs from {expected}")
    for name, key, item in SELECTED:
        folder = os.path.join(scratch, name, "selected-" + key)
        status, document, err = probe("--report", key, "--select", item, "--format", "text", "--out", folder,
                                      "--now", NOW, os.path.join(sources, INPUTS[name][0]))
        if check(status == 0 and document, f"{name}/{key} {item}: exits {status}: {err}"):
            text = decode(read_bytes(os.path.join(folder, key + ".txt")))
            expected = os.path.join(FIXTURES, "expected", name, key + ".txt")
            if REGENERATE:
                with open(expected, "wb") as f:
                    f.write(text.encode("cp1252"))
            else:
                check(os.path.exists(expected) and decode(read_bytes(expected)) == text,
                      f"{name}/{key}: differs from {expected}")

    # A folder with one module of 10,000 lines, 25 of them compiler directives: 2.5 directives per
    # 1000 lines, which the report rounds to the even neighbour.
    directives = os.path.join(scratch, "Directives")
    os.makedirs(directives)
    lines = ['Attribute VB_Name = "modBig"', "#Const TRACE = 0", "Public Sub Work(ByVal x As Long)"]
    for block in range(8):
        lines += ["#If TRACE Then", "    Debug.Print x", "#Else", "    x = x + 1", "#End If"]
    lines += ["    x = x + 2"] * (10000 - len(lines) - 1) + ["End Sub"]
    with open(os.path.join(directives, "modBig.bas"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))
    status, document, err = probe("--report", "CompDir", "--format", "text", "--out", os.path.join(scratch, "compdir"),
                                  "--now", NOW, directives)
    if check(status == 0 and document, f"directives: exits {status}: {err}"):
        text = decode(read_bytes(os.path.join(scratch, "compdir", "CompDir.txt")))
        for expected in (r"Compiler directives \(# lines\) +25\r\n", r"#If +8\r\n", r"#Const +1\r\n",
                         r"Compiler directive density +2 directives per 1000 lines",
                         r"Lines inside #If\.\.#End If +\d+ 0%", r"Total lines \(LINES\) +10000 100%"):
            check(re.search(expected, text), f"directives: {expected} not in {text}")

    # The version resources of Toolbox's DLLs in the library report's text: each file's description
    # and file version, and its image base beside the defaults of the language.
    status, document, err = probe("--report", "DLLs", "--format", "text", "--out", os.path.join(scratch, "dlls"),
                                  "--now", NOW, os.path.join(sources, INPUTS["Toolbox"][0]))
    if check(status == 0 and document, f"library report: exits {status}: {err}"):
        text = decode(read_bytes(os.path.join(scratch, "dlls", "DLLs.txt")))
        for expected in (r"File +Tools\.dll\r\n(.*\r\n)*?Description +Toolbox helper routines\r\n"
                         r"File date +06/01/2014 12:00:00\r\nFile version +2\.4\.0\.17\r\n",
                         r"File +Tally\.dll\r\n(.*\r\n)*?Description +Tally counters\r\n"
                         r"File date +10/10/2010 10:10:10\r\nFile version +1\.0\.3\.0\r\n",
                         r"00400000 +VB default\r\n10000000 +Tools\.dll\r\n11000000 +VB default\r\n"
                         r"62400000 +Tally\.dll\r\n"):
            check(re.search(expected, text), f"library report: {expected} not in {text}")

    inventory = os.path.join(sources, "Inventory/Inventory.vbg")
    # The plain text file: the screen document's text, its footer with the report clock's date.
    folder = os.path.join(scratch, "text")
    status, document, err = probe("--report", "MetricsP", "--format", "text", "--out", folder, "--now",
                                  "2024-05-01T10:00:00", inventory)
    if check(status == 0 and document, f"text run exits {status}: {err}"):
        text = decode(read_bytes(os.path.join(folder, "MetricsP.txt")))
        lines = text.split("\r\n")
        check(lines[:4] == ["_" * 80, "", "Procedural metrics report \u2013 Inventory", "_" * 80], f"text: {lines[:4]}")
        check(lines[-2:] == ["Codrovan v10.3.02 (05/01/2024) Inventory v1.2", ""], f"text: {lines[-3:]}")
        check(document["reports"][0]["error"] == "", f"text: {document['reports']}")

    # "all": one file per key whose condition holds; after phase 1 those that need no phase 2.
    # After phase 1 the member reports of the types that need no phase 2.
    phase1_members = [k for i, k in enumerate(MEMBER_KEYS) if i not in (1, 2, 4, 5, 16)]
    for extra, keys in (([], ALL_KEYS), (["--phase1"], ["Status", "ModuleDataSize", "ConstantDuplicates", "DuplicateCode", "Filelist", "Files", "FileSizesAndDates",
                                                          "FilesAndDazavazs", "Modulelist", "Procedurelist",
                                                          "ProcedurelistAlphabetical", "Variables", "Constants",
                                                          "Structs", "Dictionary", "ModuleInterfaces1",
                                                          "ModuleInterfaces2", "ModuleInterfaces3", "Interfaces",
                                                          *phase1_members, "CompDir", "DLLs", "StringLiteralList", "Forms", "Menu", "Ctrl",
                                                          "Hotkey", "Summary"])):
        folder = os.path.join(scratch, "all" + "".join(extra))
        status, document, err = probe("--report", "all", "--format", "text", "--out", folder, *extra, inventory)
        if check(status in (0, 1) and document, f"all {extra}: exits {status}: {err}"):
            check([r["key"] for r in document["reports"]] == keys and all(r["error"] == "" for r in document["reports"]),
                  f"all {extra}: {document['reports']}")
            check(sorted(os.listdir(folder)) == sorted(k + ".txt" for k in keys), f"all {extra}: {os.listdir(folder)}")
            # The data size of each module, its name and figure on one line, with no title.
            sizes = decode(read_bytes(os.path.join(folder, "ModuleDataSize.txt"))).split("\r\n")
            check(re.fullmatch(r"clsStockItem +8 \(minimum\)", sizes[2]) is not None and sizes[3].split() == ["modStock", "4"],
                  f"all {extra}: ModuleDataSize: {sizes[:4]}")
            if extra:
                status_text = decode(read_bytes(os.path.join(folder, "Status.txt")))
                check("Completed analysis phases        1/2" in status_text and "Incomplete" in status_text,
                      f"all {extra}: the status after phase 1")

    # The members of one module named with --select: the module and the modules declared in it.
    for name, entry, module in (("Inventory", inventory, "clsStockItem"),
                                ("Ledger", os.path.join(sources, "Ledger/Ledger.sln"), "Ledger.Core.Accounts.Journal")):
        folder = os.path.join(scratch, "members-" + name)
        status, document, err = probe("--report", "ModuleMembers", "--select", module, "--format", "text", "--out",
                                      folder, "--now", NOW, entry)
        if check(status == 0 and document, f"ModuleMembers {name}: exits {status}: {err}"):
            data = read_bytes(os.path.join(folder, "ModuleMembers.txt"))
            expected = os.path.join(FIXTURES, "expected", name, "ModuleMembers.txt")
            if REGENERATE:
                with open(expected, "wb") as f:
                    f.write(data)
            else:
                check(os.path.exists(expected) and read_bytes(expected) == data, f"{name}/ModuleMembers: differs")
    status, document, err = probe("--report", "ModuleMembers", "--select", "NoSuchModule", "--format", "text",
                                  "--out", os.path.join(scratch, "members-none"), inventory)
    check(status == 1 and document and "NoSuchModule" in document["reports"][0]["error"],
          f"ModuleMembers of an unknown module: exits {status}: {document and document['reports']}")

    # Refused before anything is analysed or written: an unknown key or format, an item named for
    # reports that take none.
    for args in (["--report", "Nonsense", "--format", "csv"], ["--report", "MetricsP", "--format", "doc"],
                 ["--report", "Status", "--format", "text", "--select", "modStock"],
                 ["--select", "modStock", "--format", "text"]):
        folder = os.path.join(scratch, "refused")
        status, document, err = probe(*args, "--out", folder, inventory)
        check(status == 2 and not os.path.exists(folder) and not document, f"{args}: exits {status}")

    # A folder that cannot be made (below a file, whoever runs the test): every key is listed with
    # its error, the run goes on and exits 1.
    blocker = os.path.join(scratch, "blocker")
    with open(blocker, "w") as f:
        f.write("x")
    status, document, err = probe("--report", ",".join(CSV_KEYS), "--format", "csv", "--out",
                                  os.path.join(blocker, "out"), inventory)
    if check(status == 1 and document, f"unwritable: exits {status}: {err}"):
        reports = document["reports"]
        check([r["key"] for r in reports] == CSV_KEYS and all(r["error"].startswith("Failed to save to " + os.path.join(blocker, "out"))
                                                                and r["bytes"] == 0 for r in reports),
              f"unwritable: {reports}")

WORK.cleanup()
check.finish()
