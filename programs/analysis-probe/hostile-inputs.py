#!/usr/bin/python3
"""Runs the analysis probe on one hostile input that the test writes into its private folder.

    hostile-inputs.py PROBE CASE SANITIZED

The probe must end by itself with one JSON document (exit 0 or 1), list an error naming what is
wrong where the input is wrong (under "errors", or a "File not found" problem for a module), and stay under 1 GB resident, within a 4 GB address limit (under
the address sanitizer, which reserves far more address space, its own limit of 4 GB resident, and
twice the resident bound for its shadow memory). A
stall is caught by the test's time-out. FIFOs and links are removed again.

A case of growth runs the probe on three sizes of one input and compares the work of the two large
ones: it must grow as the input does. The middle size doubles until its work stands out from the
noise of the start; a case still too fast for that (an optimised build) is not judged.

The case of many procedures runs the probe twice on one module, once with its whole document and
once with its counts only (--summary), and compares the two peaks with the document's size: the
probe writes its document as it goes and must not hold it. The case of procedure bytes runs it with
its counts only on two sizes of that module and bounds the memory a procedure costs.
"""
import json
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../testsupport/scripts"))
import scriptsupport  # noqa: E402

LIMIT = 4 << 30
RESIDENT_LIMIT_KB = 1 << 20

VBP = 'Type=Exe\r\nModule=Module1; Module1.bas\r\n%sStartup="Sub Main"\r\nName="Hostile"\r\n'
BAS = ('Attribute VB_Name = "Module1"\r\nOption Explicit\r\n'
       'Private Declare Function GetTickCount Lib "kernel32" () As Long\r\n\r\nSub Main()\r\n%s\r\nEnd Sub\r\n')
VBPROJ = ('<?xml version="1.0" encoding="utf-8"?>\r\n<Project ToolsVersion="4.0" '
          'xmlns="http://schemas.microsoft.com/developer/msbuild/2003">\r\n  <PropertyGroup>\r\n'
          '    <OutputType>Exe</OutputType>\r\n    <RootNamespace>Hostile</RootNamespace>\r\n'
          '    <AssemblyName>Hostile</AssemblyName>\r\n  </PropertyGroup>\r\n  <ItemGroup>\r\n%s  </ItemGroup>\r\n'
          '</Project>\r\n')
SLN_HEAD = ("\r\nMicrosoft Visual Studio Solution File, Format Version 10.00\r\n# Visual Studio 2008\r\n"
            'Project("{F184B08F-C81C-45F6-A57F-5ABD9991F28F}") = "Hostile", ')


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(text.encode("cp1252"))


def classic(work, code="    Dim x As Long", extra=""):
    write(os.path.join(work, "Hostile.vbp"), VBP % extra)
    write(os.path.join(work, "Module1.bas"), BAS % code)
    return os.path.join(work, "Hostile.vbp")


def net(work, code, items='    <Compile Include="Module1.vb" />\r\n', settings=""):
    # settings: property groups of the project's configurations, before its items.
    write(os.path.join(work, "Hostile.vbproj"), VBPROJ.replace("  <ItemGroup>", settings + "  <ItemGroup>", 1) % items)
    write(os.path.join(work, "Module1.vb"), code)
    return os.path.join(work, "Hostile.vbproj")


def device_module(w, config):
    return classic(w, extra="Module=Zero; /dev/zero\r\n"), r"/dev/zero"


def device_input(w, config):
    return "/dev/zero", r"/dev/zero"


def device_group(w, config):
    classic(w)
    write(os.path.join(w, "Hostile.vbg"), "VBGROUP 5.0\r\nStartupProject=Hostile.vbp\r\nProject=/dev/zero\r\n")
    return os.path.join(w, "Hostile.vbg"), r"/dev/zero"


def device_list(w, config):
    classic(w)
    write(os.path.join(w, "Hostile.lst"), "Hostile.vbp\r\n/dev/zero\r\n")
    return os.path.join(w, "Hostile.lst"), r"/dev/zero"


def fifo_module(w, config):
    os.mkfifo(os.path.join(w, "Pipe.bas"))
    return classic(w, extra="Module=Pipe; Pipe.bas\r\n"), r"Pipe\.bas"


def fifo_input(w, config):
    os.mkfifo(os.path.join(w, "Pipe.vbp"))
    return os.path.join(w, "Pipe.vbp"), r"Pipe\.vbp"


def fifo_frx(w, config):
    project = classic(w, extra="Form=Form1.frm\r\n")
    write(os.path.join(w, "Form1.frm"), 'VERSION 5.00\r\nBegin VB.Form Form1\r\n   Caption = "F"\r\n'
          '   Icon = "Form1.frx":0000\r\nEnd\r\nAttribute VB_Name = "Form1"\r\n')
    os.mkfifo(os.path.join(w, "Form1.frx"))
    return project, r"Form1\.frx"


def fifo_reg(w, config):
    os.makedirs(os.path.join(config, "codrovan", "classes-root"))
    os.mkfifo(os.path.join(config, "codrovan", "classes-root", "Pipe.reg"))
    return classic(w), None


def link_out(w, config):
    classic(w)
    os.symlink("/", os.path.join(w, "Root"))
    os.symlink("..", os.path.join(w, "Up"))
    return w, None


def long_line(w, config):
    return classic(w, "    " + "x = x + 1: " * (32 * 1024 // 11)), None


def namespaces(w, config):
    depth = 12000
    return net(w, "".join("Namespace N%d\r\n" % i for i in range(depth)) + "Module Module1\r\nEnd Module\r\n" +
               "End Namespace\r\n" * depth), r"Module1\.vb"


def nested_names(depth, length):
    # Nested namespaces with long names: a name qualified at every level held the square of the
    # depth times the name's length.
    return ("".join("Namespace N%0*d\r\n" % (length - 1, i) for i in range(depth)) +
            "Module Module1\r\nEnd Module\r\n" + "End Namespace\r\n" * depth)


def long_namespaces(w, config):
    return net(w, nested_names(1000, 1000)), None


def generics(w, config):
    return net(w, "Module Module1\r\n    Dim x As " + "List(Of " * 100000 + "Integer" + ")" * 100000 +
               "\r\nEnd Module\r\n"), r"Module1\.vb"


def parens(w, config):
    return classic(w, "    Const c = " + "(" * 100000 + "1" + ")" * 100000), r"Module1\.bas"


def attributes(w, config):
    many = " ".join('a%d="%d"' % (i, i) for i in range(100000))
    return net(w, "Module Module1\r\nEnd Module\r\n", '    <Compile Include="Module1.vb" %s />\r\n' % many), None


def search_path(w, config):
    os.makedirs(os.path.join(config, "codrovan"))
    with open(os.path.join(config, "codrovan", "settings.ini"), "w") as out:
        out.write("[Libraries]\r\nSearchPath=" + ";".join("/nowhere/%07d" % i for i in range(2500000)) + "\r\n")
    return classic(w), None


def sln_cut(w, config):
    write(os.path.join(w, "Cut.sln"), SLN_HEAD + '"Hos')
    return os.path.join(w, "Cut.sln"), r"Cut\.sln.*line 4"


def sln_no_end(w, config):
    net(w, "Module Module1\r\nEnd Module\r\n")
    write(os.path.join(w, "NoEnd.sln"), SLN_HEAD + '"Hostile.vbproj", "{11111111-2222-3333-4444-555555555555}"\r\n')
    return os.path.join(w, "NoEnd.sln"), r"NoEnd\.sln.*line 4"


def folder_module(w, config):
    os.makedirs(os.path.join(w, "Sub.bas"))
    return classic(w, extra="Module=Sub; Sub.bas\r\n"), r"Sub\.bas"


def self_module(w, config):
    return classic(w, extra="Module=Self; Hostile.vbp\r\n"), r"Hostile\.vbp"


def self_compile(w, config):
    return net(w, "Module Module1\r\nEnd Module\r\n",
               '    <Compile Include="Module1.vb" />\r\n    <Compile Include="Hostile.vbproj" />\r\n'), r"Hostile\.vbproj"


def group_module(w, config):
    # The first project of the group names the second one's project file as a module.
    classic(os.path.join(w, "First"), extra="Module=Second; ..\\Second\\Second.vbp\r\n")
    write(os.path.join(w, "Second", "Second.vbp"), 'Type=Exe\r\nModule=Module2; Module2.bas\r\nName="Second"\r\n')
    write(os.path.join(w, "Second", "Module2.bas"), 'Attribute VB_Name = "Module2"\r\nOption Explicit\r\n')
    write(os.path.join(w, "Both.vbg"), "VBGROUP 5.0\r\nStartupProject=First\\Hostile.vbp\r\n"
          "Project=Second\\Second.vbp\r\n")
    return os.path.join(w, "Both.vbg"), r"Second/Second\.vbp"


def outside_modules(w, config):
    # Modules outside the project's folder: two read and listed, and a FIFO and an oversized
    # (sparse) file beside them that are never read.
    outside = os.path.join(os.path.dirname(w), "outside")
    write(os.path.join(outside, "Shared.bas"), 'Attribute VB_Name = "Shared"\r\nOption Explicit\r\n')
    os.mkfifo(os.path.join(outside, "Pipe.bas"))
    with open(os.path.join(outside, "Big.bas"), "wb") as out:
        out.truncate(300 << 20)
    project = classic(w, extra="Module=Passwd; /etc/passwd\r\nModule=Shared; ..\\outside\\Shared.bas\r\n"
                      "Module=Pipe; ..\\outside\\Pipe.bas\r\nModule=Big; ..\\outside\\Big.bas\r\n")

    def listed(document):
        texts = [e["text"] for e in document.get("errors", []) + document.get("notes", [])]
        note = "File read from outside the project folder: "
        read = sorted(t[len(note):] for t in texts if t.startswith(note))
        if read != sorted(["/etc/passwd", os.path.join(outside, "Shared.bas")]):
            return "files read from outside listed as %s: %s" % (read, texts)
        if not any(t.startswith("Cannot read " + os.path.join(outside, "Big.bas")) for t in texts):
            return "the oversized file not refused: %s" % texts
        if not any(p["rule"] == 216 and p["file"].endswith("Pipe.bas") for p in document["problems"]):
            return "the FIFO not reported as missing"
        return None
    return project, r"outside the project folder: /etc/passwd", listed


def input_cap(w, config):
    # Two modules of 70 MB (sparse files): each under the cap of one file, together over the cap
    # of the whole input, so the second is refused unread.
    for name in ("First", "Second"):
        with open(os.path.join(w, name + ".bas"), "wb") as out:
            out.write(b'Attribute VB_Name = "%s"\r\n' % name.encode())
            out.truncate(70 << 20)
    return (classic(w, extra="Module=First; First.bas\r\nModule=Second; Second.bas\r\n"),
            r"Second\.bas: With this file the analysis would read more than 128 MB")


def big_project(w, config):
    # A sparse file: 300 MB that take no room on the disk.
    with open(os.path.join(w, "Big.vbp"), "wb") as out:
        out.write(b"Type=Exe\r\n")
        out.truncate(300 << 20)
    return os.path.join(w, "Big.vbp"), r"Big\.vbp.*File too large"


def folder_limit(w, config):
    # One more source file than the file table holds.
    for i in range(32768):
        with open(os.path.join(w, "M%05d.bas" % i), "wb") as out:
            out.write(b'Attribute VB_Name = "M%05d"\r\n' % i)
    return w, r"Too many files to analyze\. Max=32767\."


def list_twice(w, config):
    classic(w)
    write(os.path.join(w, "Twice.lst"), "Hostile.vbp\r\nHostile.vbp\r\n")

    def analysed_once(document):
        if document.get("errors") or document["counts"]["projects"] != 1:
            return "not one project without errors: %s %s" % (document["counts"], document.get("errors"))
        return None
    return os.path.join(w, "Twice.lst"), None, analysed_once


def list_loop(w, config):
    classic(w)
    write(os.path.join(w, "Self.lst"), "Hostile.vbp\r\nSelf.lst\r\n")
    write(os.path.join(w, "A.lst"), "B.lst\r\n")
    write(os.path.join(w, "B.lst"), "A.lst\r\nSelf.lst\r\n")
    return os.path.join(w, "A.lst"), r"The list [^\"]*/A\.lst is named while it is being read.*Self\.lst is named"


def nested_frames(w, config):
    write(os.path.join(w, "Hostile.vbp"), 'Type=Exe\r\nForm=F.frm\r\nName="Hostile"\r\n')
    write(os.path.join(w, "F.frm"), 'VERSION 5.00\r\nBegin VB.Form F\r\n   Caption = "F"\r\n' +
          "".join('   Begin VB.Frame Frame%d\r\n      Caption = "x"\r\n' % i for i in range(20000)) +
          "   End\r\n" * 20000 + 'End\r\nAttribute VB_Name = "F"\r\n')
    return os.path.join(w, "Hostile.vbp"), r"Controls nested deeper than 64 levels: Frame64"


def damaged_libraries(w, config):
    # A type library of zeros and a DLL of zeros that references name, and a DLL of zeros that a
    # Declare names: each is there but unreadable, and its modules are left out with an error that
    # names it.
    os.makedirs(w, exist_ok=True)
    for name, size in (("Broken.tlb", 4096), ("Broken.dll", 8192), ("Zeroed.dll", 8192)):
        with open(os.path.join(w, name), "wb") as out:
            out.write(bytes(size))
    write(os.path.join(w, "Declared.bas"), 'Attribute VB_Name = "Declared"\r\nOption Explicit\r\n'
          'Private Declare Function Zero Lib "Zeroed.dll" () As Long\r\n')
    classic(w, extra="".join("Reference=*\\G{%s}#1.0#0#%s#%s\r\n" % (guid, name, name)
                             for guid, name in (("3C9A7E10-52B4-4F6D-8A21-7E5D0C4B9A77", "Broken.tlb"),
                                                ("3C9A7E10-52B4-4F6D-8A21-7E5D0C4B9A78", "Broken.dll"))) +
            "Module=Declared; Declared.bas\r\n")
    return (os.path.join(w, "Hostile.vbp"),
            r"The library [^\"]*/Broken\.tlb cannot be read.*The library [^\"]*/Broken\.dll cannot be read.*"
            r"The library [^\"]*/Zeroed\.dll cannot be read \(not a PE image\)")


def huge_numbers(w, config):
    # A base address no Double holds, in the settings of each configuration: the number is left
    # unread (0), the project analysed.
    settings = ("  <PropertyGroup Condition=\" '$(Configuration)|$(Platform)' == '%s|AnyCPU' \">\r\n"
                "    <BaseAddress>1e999</BaseAddress>\r\n  </PropertyGroup>\r\n")
    target = net(w, "Module Module1\r\n    Sub Main()\r\n    End Sub\r\nEnd Module\r\n",
                 settings=settings % "Debug" + settings % "Release")

    def analysed(document):
        if document.get("errors") or document["counts"]["projects"] != 1 or document["counts"]["procedures"] < 1:
            return "not one project without errors: %s %s" % (document["counts"], document.get("errors"))
        return None
    return target, None, analysed


CASES = {f.__name__: f for f in (device_module, device_input, device_group, device_list, fifo_module, fifo_input,
                                 fifo_frx, fifo_reg, link_out, long_line, namespaces, long_namespaces, generics,
                                 parens, attributes, search_path, sln_cut, sln_no_end, folder_module, self_module,
                                 self_compile, group_module, outside_modules, input_cap, big_project, folder_limit,
                                 list_twice, list_loop, nested_frames, damaged_libraries, huge_numbers)}


# Inputs whose cost grows with one number: each writer makes the input of size k. The case runs the
# probe on a small input (the cost of the start), on size N and on size 4 N; the work above the
# start's must grow four times, not sixteen (a rescan per statement, quote or constant from the
# line's start). The time measured is the processor time of the probe, compared with itself.
def colon_line(w, config, k):
    return classic(w, "    " + "x = x + 1: " * k)


def date_colons(w, config, k):
    return classic(w, "    Dim d As Date\r\n    d = #1/2/2000#: " + "x = x + 1: " * k + "d = #3/4/2000#")


def doubled_quotes(w, config, k):
    return classic(w, '    Dim s As String\r\n    s = "' + '""' * k + '"')


def cond_comp(w, config, k):
    return classic(w, extra='CondComp="%s"\r\n' % " : ".join("C%d = %d" % (i, i % 7) for i in range(k)))


def dim_locals(w, config, k):
    return classic(w, "    Dim " + ", ".join("a%d" % i for i in range(k)))


def namespace_names(w, config, k):
    return net(w, nested_names(500, k))


def select_cases(w, config, k):
    return classic(w, "    Dim x As Long\r\n    Select Case x\r\n" +
                   "".join("    Case %d\r\n        x = %d\r\n" % (i, i + 1) for i in range(k)) + "    End Select")


def implements_lines(w, config, k):
    write(os.path.join(w, "Hostile.vbp"), 'Type=Exe\r\nClass=C; C.cls\r\nName="Hostile"\r\n')
    write(os.path.join(w, "C.cls"), "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
          'Attribute VB_Name = "C"\r\n' + "".join("Implements IMissing%d\r\n" % i for i in range(k)))
    return os.path.join(w, "Hostile.vbp")


def partial_classes(w, config, k):
    return net(w, "".join("Partial Public Class P\r\n    Sub S%d()\r\n    End Sub\r\nEnd Class\r\n" % i
                          for i in range(k)))


def solution_projects(w, config, k):
    # Every project has its own root namespace, which every other project sees as well: entered at
    # each project, they made the name table hold projects times projects entries.
    project = (VBPROJ % '    <Compile Include="Module1.vb" />\r\n').replace("<OutputType>Exe", "<OutputType>Library")
    project = project.replace(">Hostile<", ">P%d<")
    parts = []
    for i in range(k):
        write(os.path.join(w, "P%d" % i, "P%d.vbproj" % i), project % (i, i))
        write(os.path.join(w, "P%d" % i, "Module1.vb"),
              "Module Module1\r\n    Public Function F%d() As Integer\r\n        Return %d\r\n"
              "    End Function\r\nEnd Module\r\n" % (i, i))
        parts.append('Project("{F184B08F-C81C-45F6-A57F-5ABD9991F28F}") = "P%d", "P%d\\P%d.vbproj", '
                     '"{%08X-0000-0000-0000-000000000000}"\r\nEndProject\r\n' % (i, i, i, i))
    write(os.path.join(w, "Many.sln"), SLN_HEAD.split("Project(")[0] + "".join(parts))
    return os.path.join(w, "Many.sln")


GROWTH = {f.__name__: (f, n) for f, n in ((colon_line, 24000), (date_colons, 24000), (doubled_quotes, 400000),
                                         (cond_comp, 6000), (dim_locals, 15000), (namespace_names, 200),
                                         (select_cases, 20000), (implements_lines, 20000),
                                         (partial_classes, 10000), (solution_projects, 1000))}
# The work of size 4 N over that of size N: four for linear work, sixteen for quadratic.
GROWTH_LIMIT = 8.0
# Limits of cases that may grow faster than the default allows (none now). A solution's projects,
# whose name table made 16.6 and whose search of the project list per project made 6.1, measure
# 4.2 since phase 1 finds them through indexes. A class of many Implements lines, whose index of
# names was a map of a node and a string per name, grew 5.9 times on an idle machine and up to 10.4
# beside a test run as the nodes outgrew the processor's caches; its names kept in one buffer with
# an open table of their hashes measure 3.9-5.2, and 4.6-4.8 beside thirteen busy processors.
GROWTH_LIMITS = {}
GROWTH_RETRIES = 2
# The least processor time above the start's that a size N must take to be compared, and how far N
# may grow to reach it. The start is subtracted from both sizes, so its noise counts in the ratio as
# many times over as the work is small beside it: under the sanitizer, whose start takes about a
# second, a work of 0.9 s at N made a linear case measure 8.1 on a loaded machine. N grows until its
# work is also twice the start, where the size allows; a case that reaches only the least work is
# still judged.
GROWTH_MIN_WORK = 0.2
GROWTH_MIN_WORK_OVER_START = 2.0
GROWTH_MAX_SCALE = 8


# One module of many empty procedures: each procedure and its problem are rows of the document,
# which is far larger than anything else the run holds per procedure. A probe that held its whole
# document (and copied it) peaked at 4.4 GB on a million procedures.
HELD_PROCEDURES = 10000
# The document's rows cost the run less than this many times the document's size above the same
# run without rows (--summary): a run that built the document as one string and copied it cost
# three times its size. The problem panel's rows, which the locations are read from, stay beside
# the rows written.
HELD_LIMIT = 1.5


# What the analysis holds per procedure (--summary, no rows), from the peaks of two module sizes:
# an empty procedure cost 1,634 bytes while every procedure entry carried the declaration texts that
# only a few procedures have, and about 1,350 since (about 1,700 under the sanitizer, whose guard
# zones grow every block); about 930 (870 under the sanitizer) since phase 2 lets go at once of the
# control-flow graph of a body whose review could report nothing. A module of a million procedures
# must stay under 1 GB.
PROCEDURE_SIZES = (10000, 40000)
PROCEDURE_BYTES_LIMIT = 1100
PROCEDURE_BYTES_LIMIT_SANITIZED = 1100


def many_procedures(w, config, count=HELD_PROCEDURES):
    write(os.path.join(w, "Many.vbp"), 'Type=Exe\r\nModule=Module1; Module1.bas\r\nName="Many"\r\n')
    write(os.path.join(w, "Module1.bas"), 'Attribute VB_Name = "Module1"\r\n' +
          "".join("Sub S%06d()\r\nEnd Sub\r\n" % i for i in range(count)))
    return os.path.join(w, "Many.vbp")


def peak(probe, arguments, env, sanitized, out_path):
    """Runs the probe with its document written to out_path; answers its exit status and its own
    peak resident kilobytes."""
    if sanitized:
        # Freed blocks held back by the sanitizer would count as held by the run.
        env = dict(env, ASAN_OPTIONS=(env.get("ASAN_OPTIONS", "") + ":hard_rss_limit_mb=4096:quarantine_size_mb=0"
                                      ":thread_local_quarantine_size_kb=0").lstrip(":"))
        limit = None
    else:
        def limit():
            resource.setrlimit(resource.RLIMIT_AS, (LIMIT, LIMIT))
    with open(out_path, "wb") as out:
        child = subprocess.Popen([probe] + arguments, stdout=out, stderr=subprocess.DEVNULL,
                                 stdin=subprocess.DEVNULL, env=env, preexec_fn=limit)
        _, status, usage = os.wait4(child.pid, 0)
    return os.waitstatus_to_exitcode(status), usage.ru_maxrss


def document_held(probe, scratch, env, sanitized):
    work = os.path.join(scratch, "work")
    os.makedirs(work)
    project = many_procedures(work, env["XDG_CONFIG_HOME"])
    summary_path, full_path = os.path.join(scratch, "summary.json"), os.path.join(scratch, "full.json")
    code_summary, summary_kb = peak(probe, ["--summary", project], env, sanitized, summary_path)
    code_full, full_kb = peak(probe, [project], env, sanitized, full_path)
    if code_summary not in (0, 1) or code_full not in (0, 1):
        print("many_procedures: exit %d and %d" % (code_summary, code_full))
        return 1
    with open(full_path, encoding="utf-8") as text:
        document = json.load(text)
    size = os.path.getsize(full_path)
    if document["counts"]["procedures"] != HELD_PROCEDURES + 1 or len(document["procedures"]) != HELD_PROCEDURES + 1:
        print("many_procedures: %s procedures listed" % document["counts"])
        return 1
    held = (full_kb - summary_kb) * 1024
    print("many_procedures: document %d kB, peak %d kB with it and %d kB without: %.2f times the document"
          % (size // 1024, full_kb, summary_kb, held / size))
    return 0 if held < HELD_LIMIT * size else 1


def procedure_bytes(probe, scratch, env, sanitized):
    peaks = []
    for count in PROCEDURE_SIZES:
        work = os.path.join(scratch, "work%d" % count)
        os.makedirs(work)
        code, kb = peak(probe, ["--summary", many_procedures(work, env["XDG_CONFIG_HOME"], count)], env, sanitized,
                        os.path.join(scratch, "summary%d.json" % count))
        if code not in (0, 1):
            print("procedure_bytes: exit %d on %d procedures" % (code, count))
            return 1
        peaks.append(kb)
    per_procedure = (peaks[1] - peaks[0]) * 1024 / (PROCEDURE_SIZES[1] - PROCEDURE_SIZES[0])
    limit = PROCEDURE_BYTES_LIMIT_SANITIZED if sanitized else PROCEDURE_BYTES_LIMIT
    print("procedure_bytes: peak %d kB on %d procedures and %d kB on %d: %d bytes a procedure (limit %d)"
          % (peaks[0], PROCEDURE_SIZES[0], peaks[1], PROCEDURE_SIZES[1], per_procedure, limit))
    return 0 if per_procedure < limit else 1


def run(probe, target, env, sanitized, error):
    """Runs the probe on target; answers the problems found, the document, the output and the
    processor seconds the run took."""
    if sanitized:
        env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":hard_rss_limit_mb=4096").lstrip(":")
        limit = None
    else:
        def limit():
            resource.setrlimit(resource.RLIMIT_AS, (LIMIT, LIMIT))
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    child = subprocess.Popen([probe, target], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             stdin=subprocess.DEVNULL, env=env, preexec_fn=limit)
    out, err = child.communicate()
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = usage.ru_utime + usage.ru_stime - before.ru_utime - before.ru_stime
    text = out.decode("utf-8", "replace")
    problems = []
    if child.returncode not in (0, 1):
        problems.append("exit %d" % child.returncode)
    try:
        document = json.loads(text)
    except ValueError:
        document = None
        problems.append("no JSON document")
    if document is not None and error:
        # A module that is no regular file is reported as a missing one is: a "File not found"
        # problem at the file.
        missing = [p for p in document.get("problems", []) if p.get("rule") == 216]
        listed = json.dumps(document.get("errors", []) + document.get("notes", []) + missing)
        if not re.search(error, listed):
            problems.append("no error matching %s" % error)
    # The address sanitizer's shadow memory and guard zones about double what a run holds.
    if usage.ru_maxrss > RESIDENT_LIMIT_KB * (2 if sanitized else 1):
        problems.append("peak resident %d MB" % (usage.ru_maxrss // 1024))
    return problems, document, text, err.decode("utf-8", "replace"), cpu


# A classes-root export of many registered type libraries, five keys each: the store held each
# key's full path twice (as its own and in its parent's list) beside the whole file decoded to
# UTF-16, 810 bytes a key (1,010 under the sanitizer, whose guard zones grow every block); about 490
# (600) since it holds each path once and decodes a line at a time.
# The bytes a key costs come from the peaks of runs with and without the file.
REGISTRY_LIBRARIES = 40000
REGISTRY_BYTES_LIMIT = 650
REGISTRY_BYTES_LIMIT_SANITIZED = 800


def registry_file(path, libraries):
    with open(path, "wb") as out:
        out.write(b"REGEDIT4\r\n\r\n")
        for i in range(libraries):
            key = b"[HKEY_CLASSES_ROOT\\TypeLib\\{%08X-52B4-4F6D-8A21-7E5D0C4B9A01}" % i
            out.write(b"%s]\r\n\r\n%s\\1.0]\r\n@=\"Hostile library %07d\"\r\n\r\n%s\\1.0\\0]\r\n\r\n"
                      b"%s\\1.0\\0\\win32]\r\n@=\"C:\\\\Windows\\\\System32\\\\hostile%07d.dll\"\r\n\r\n"
                      b"%s\\1.0\\FLAGS]\r\n@=\"0\"\r\n\r\n" % (key, key, i, key, key, i, key))


def registry_bytes(probe, scratch, env, sanitized):
    work = os.path.join(scratch, "work")
    os.makedirs(work)
    project = classic(work, extra="Reference=*\\G{3C9A7E10-52B4-4F6D-8A21-7E5D0C4B9A01}#2.0#0#Gauges.tlb#Gauges\r\n")
    peaks = []
    for libraries in (0, REGISTRY_LIBRARIES):
        config = os.path.join(scratch, "config%d" % libraries, "codrovan", "classes-root")
        os.makedirs(config)
        if libraries:
            registry_file(os.path.join(config, "Hostile.reg"), libraries)
        code, kb = peak(probe, ["--summary", project], dict(env, XDG_CONFIG_HOME=os.path.dirname(os.path.dirname(config))),
                        sanitized, os.path.join(scratch, "summary%d.json" % libraries))
        if code not in (0, 1):
            print("registry_bytes: exit %d with %d libraries registered" % (code, libraries))
            return 1
        peaks.append(kb)
    per_key = (peaks[1] - peaks[0]) * 1024 / (5 * REGISTRY_LIBRARIES)
    limit = REGISTRY_BYTES_LIMIT_SANITIZED if sanitized else REGISTRY_BYTES_LIMIT
    print("registry_bytes: peak %d kB without the file and %d kB with %d keys: %d bytes a key (limit %d)"
          % (peaks[0], peaks[1], 5 * REGISTRY_LIBRARIES, per_key, limit))
    return 0 if per_key < limit else 1


def main():
    probe, case, sanitized = sys.argv[1], sys.argv[2], sys.argv[3].upper() in ("ON", "1", "TRUE", "YES")
    scratch = tempfile.mkdtemp(prefix="hostile-")
    try:
        env = scriptsupport.private_environment(scratch, scriptsupport.SHORT_FOLDERS)
        if case == "many_procedures":
            return document_held(probe, scratch, env, sanitized)
        if case == "procedure_bytes":
            return procedure_bytes(probe, scratch, env, sanitized)
        if case == "registry_bytes":
            return registry_bytes(probe, scratch, env, sanitized)
        if case in GROWTH:
            writer, n = GROWTH[case]

            runs = []

            def cost(k):
                # A size measured again (a retry) writes its input afresh.
                runs.append(k)
                work = os.path.join(scratch, "work%d-%d" % (k, len(runs)))
                os.makedirs(work)
                problems, document, text, err, cpu = run(probe, writer(work, env["XDG_CONFIG_HOME"], k), env,
                                                         sanitized, None)
                if problems:
                    print("%s, size %d: %s\n%s\n%s" % (case, k, "; ".join(problems), text[-4000:], err[-4000:]))
                    return None
                return cpu

            start = cost(1)
            one = cost(n) if start is not None else None
            # A work of a few hundredths of a second is the noise of the process's start: the size
            # doubles until the work is large enough to compare, or the case is too fast to judge
            # on this build (an optimised one) and passes as measured.
            while (one is not None and one - start < max(GROWTH_MIN_WORK, GROWTH_MIN_WORK_OVER_START * start)
                   and n < GROWTH[case][1] * GROWTH_MAX_SCALE):
                n *= 2
                one = cost(n)
            if one is None:
                return 1
            if one - start < GROWTH_MIN_WORK:
                print("%s: processor %.2f s at 1, %.2f s at %d: too little work to judge the growth"
                      % (case, start, one, n))
                return 0
            four = cost(4 * n)
            if four is None:
                return 1
            ratio = (four - start) / (one - start)
            limit = GROWTH_LIMITS.get(case, GROWTH_LIMIT)
            # Processor time grows on a machine that others load too (shared caches, frequency):
            # a ratio past the limit is measured again, and each size keeps its least time, so that
            # linear work passes however busy the machine is while quadratic work (sixteen) cannot.
            for _ in range(GROWTH_RETRIES):
                if ratio < limit:
                    break
                again_start, again_one, again_four = cost(1), cost(n), cost(4 * n)
                if again_start is None or again_one is None or again_four is None:
                    return 1
                start, one, four = min(start, again_start), min(one, again_one), min(four, again_four)
                ratio = (four - start) / (one - start)
            print("%s: processor %.2f s at 1, %.2f s at %d, %.2f s at %d: growth %.1f for 4 times the size"
                  % (case, start, one, n, four, 4 * n, ratio))
            return 0 if ratio < limit else 1
        work = os.path.join(scratch, "work")
        os.makedirs(work)
        target, error, *check = CASES[case](work, env["XDG_CONFIG_HOME"])
        problems, document, text, err, cpu = run(probe, target, env, sanitized, error)
        if document is not None and check and check[0](document):
            problems.append(check[0](document))
        if problems:
            print("%s: %s\n%s\n%s" % (case, "; ".join(problems), text[-4000:], err[-4000:]))
            return 1
        print("%s: document, %d errors, peak %d MB" % (case, len(document.get("errors", [])),
                                                       resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024))
        return 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
