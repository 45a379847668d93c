#!/usr/bin/env python3
"""Runs the analysis probe over the check fixtures under the strict filter and checks the rules
that only the real analysis raises: unused files, controls outside their container, unhandled
WithEvents variables, a property on the way to an event AddHandler names, values of a foreign Enum, the Mid$ statement's reads and writes, a
parameter named Error, a record's field passed ByRef, a variable given ByVal to a Declare,
arguments of members of an Object, members of a Collection's items, uncommented runs in excluded
code, the procedures OnTime and Run name,
a Dictionary's default member passed ByRef, the names of a base's Private members and a child's
constructors, indexed Property Let targets, constants in conditions as written, late-bound
members in a Print list, excess scope under '$used, the built-in compiler constants of folders
and VBA projects, Chr without the dollar suggestion, the location the problem list names,
procedures that name their instance and could not be Shared, the ends of blocks a Return leaves,
the calls of a missing library's global functions, the arguments of a generic method called with
its type arguments, a parameter's attribute that reads as an XML tag, the elements of generic
collections reached through their parenthesis, the overload a concatenated text chooses, the
values inferred locals hold, and, with the framework, the interfaces a class or interface repeats
through the framework's, the arrays its methods fill, the members of the type keywords, the
same elements through the collections' default members, the message boxes whose answer is
worth keeping and the attribute classes.

usage: probe-check-rules.py PROBE FIXTURES
"""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../testsupport/scripts"))
import scriptsupport  # noqa: E402

STRICT = "<Strict - Show all problems>"
check = scriptsupport.Checks()
failures = check.failures


def probe(path, env=None):
    result = subprocess.run([sys.argv[1], "--filter", STRICT, path], capture_output=True, text=True, env=env)
    if result.returncode != 0:
        sys.exit(f"probe failed on {path}: {result.returncode}\n{result.stderr}")
    document = json.loads(result.stdout)
    # Without mono's reference assemblies the analysis notes the framework references it could not
    # read: a note of this system, no error of the fixture.
    errors = [e for e in document["errors"] if not e["text"].startswith("Referenced .NET assemblies not found: ")]
    if errors:
        failures.append(f"{path}: errors {errors}")
    return document


def problems(document, rule, name=None):
    return [p for p in document["problems"]
            if p["rule"] == rule and (name is None or os.path.basename(p["file"]) == name)]


def procedures(document):
    return {p["name"] for p in document["procedures"]}


fixtures = sys.argv[2]

# A group of two projects: Stock starts with Sub Main in modMain, Till with the form frmTill;
# modShared belongs to both and only Stock calls it; nothing calls modSpare.
shelf = probe(os.path.join(fixtures, "Shelf", "Shelf.vbg"))
unused = {os.path.basename(p["file"]): p["text"] for p in problems(shelf, 9)}
check(unused == {"modShared.bas": "Unused file - Unused in Till", "modSpare.bas": "Unused file - Unused in Stock"},
      f"rule 9: {unused}")

# frmTill: a button far right of the 4680-twip form, a text box below its frame's bottom; the
# button moved in code, the text box inside the frame and the two-member array are not judged.
outside = {p["text"] for p in problems(shelf, 163)}
check(outside == {"Control outside visible area: CommandButton cmdFar - Too far right",
                  "Control outside visible area: TextBox txtLost - Too far down"},
      f"rule 163: {outside}")

# frmBoard in pixels (ScaleMode 3): VB writes its children's places in twips all the same, so the
# close button at 4680 of the 6075-twip client area is inside; the button past it and the label
# past the right edge of the picture box (also in pixels, its children in twips) are not.
pixels = probe(os.path.join(fixtures, "Pixels", "Pixels.vbp"))
outside = {p["text"] for p in problems(pixels, 163)}
check(outside == {"Control outside visible area: CommandButton cmdGone - Too far right",
                  "Control outside visible area: Label lblOff - Too far right"},
      f"rule 163 in pixels: {outside}")

# '$used keeps a Public variable and a Public Type as declared; their twins without it get 21.
scope = {p["text"] for p in problems(shelf, 21)}
check(any("gSpare" in t for t in scope) and any("tSpan" in t for t in scope), f"rule 21 missing: {scope}")
check(not any("gLimit" in t or "tPair" in t for t in scope), f"rule 21 despite '$used: {scope}")

# Chr(x): the Unicode suggestion only, no dollar on the same call.
main_lines = {p["line"] for p in problems(shelf, 144, "modMain.bas")}
check(main_lines == {26}, f"rule 144 on modMain lines {main_lines}")
check(not problems(shelf, 52, "modMain.bas"), f"rule 52: {problems(shelf, 52, 'modMain.bas')}")

# VB6 knows no Win64: the project file keeps the built-in set, and #If Win64 is undefined there.
check([p["line"] for p in problems(shelf, 310, "modMain.bas")] == [29], f"rule 310: {problems(shelf, 310)}")

# The list names the procedure that holds a problem stored without one, the file for a file's.
commented = problems(shelf, 320, "modMain.bas")
check(commented and all(p["location"] == "Stock.modMain.Main" for p in commented), f"rule 320: {commented}")
check(sorted(p["location"] for p in problems(shelf, 9)) == ["Stock.modShared", "Stock.modSpare"],
      f"rule 9 locations: {problems(shelf, 9)}")

# VB.NET: a WithEvents variable handled through Handles, one without any handler; an Enum
# variable, field and constant starting with a value of another Enum.
beacon = probe(os.path.join(fixtures, "Beacon", "Beacon.vbproj"))
events = [p["text"] for p in problems(beacon, 72)]
check(len(events) == 1 and "mIdle" in events[0], f"rule 72: {events}")
foreign = sorted(p["line"] for p in problems(beacon, 262, "Clock.vb")
                 if p["text"].endswith("Expected: Color. Found: Shape"))
check(foreign == [4, 5, 12, 14], f"rule 262 lines: {problems(beacon, 262)}")
# AddHandler Me.Spare.Tick, handler calls the property on its way to the event: Spare is no
# handler, and Paint's call of it calls no handler directly.
check(not problems(beacon, 290), f"rule 290: {problems(beacon, 290)}")

# A folder of loose classic files compiles as VB6: Win32 holds.
loose = probe(os.path.join(fixtures, "Loose"))
check("Wide32" in procedures(loose) and "Narrow16" not in procedures(loose),
      f"folder procedures: {procedures(loose)}")
check(not problems(loose, 310), f"folder rule 310: {problems(loose, 310)}")

# VBA 7 defines Win64 and Mac, both False here: the #Else branch is the live one.
sheets = probe(os.path.join(fixtures, "Sheets7", "Sheets7.vbp"))
check("Plain32" in procedures(sheets) and not {"Wide64", "OnMac"} & procedures(sheets),
      f"VBA 7 procedures: {procedures(sheets)}")
check(not problems(sheets, 310), f"VBA 7 rule 310: {problems(sheets, 310)}")

# The Mid$ statement writes its first argument and reads the value after "=", as Mid does: the
# ByVal mark of Stamp is not written, Fill's ByRef mark is read only and returns nothing, and the
# target of both returns a value.
stamps = probe(os.path.join(fixtures, "Stamps", "Stamps.vbp"))
texts = {p["text"] for p in stamps["problems"] if p["rule"] in (195, 196, 197, 198, 309)}
check({"ByRef parameter returns a value: target", "ByRef parameter read only, consider ByVal: mark",
       "Rewrite Sub as Function - target -> return value"} <= texts and
      not any(t.endswith(": mark") and "read only" not in t or "mark ->" in t for t in texts),
      f"Mid$ statement: {sorted(texts)}")

# A parameter named Error is assigned by "Error = ...", no Error statement: it returns a value
# and is neither dead nor read only, nor is the caller's sMsg read without a write. The unused
# sTitle, the read-only sMsg of Report and the never written sNote are still reported.
errors = probe(os.path.join(fixtures, "Errors", "Errors.vbp"))
texts = {p["text"] for p in errors["problems"] if p["rule"] in (192, 197, 198, 246)}
check(texts == {"ByRef parameter returns a value: Error", "Dead parameter: sTitle",
                "ByRef parameter read only, consider ByVal: sMsg",
                "Variable read, not written: sNote - 1 read, 0 writes"},
      f"Error as a name: {sorted(texts)}")

# A record's field or an element of a record array passed ByRef to a procedure that writes it
# writes the record: HeadData and Stats are written; Helmets and Blank, only read, stay reported.
heads = probe(os.path.join(fixtures, "Heads", "Heads.vbp"))
texts = {p["text"] for p in problems(heads, 192)}
check(texts == {"Variable read, not written: Helmets - 1 read, 0 writes",
                "Variable read, not written: Blank - 1 read, 0 writes"},
      f"record fields passed ByRef: {sorted(texts)}")
# The field passed is reported as passed ByRef, the record that holds it not a second time.
texts = {p["text"] for p in problems(heads, 195)}
check(texts == {"Pass ByRef: tHead.Head", "Pass ByRef: tStats.Visitas"}, f"record fields rule 195: {sorted(texts)}")

# A variable given to a Declare's As Any parameter with ByVal goes as a value: lKey is only read
# (and nothing sets it), while the point given by reference is passed ByRef and written.
messages = probe(os.path.join(fixtures, "Messages", "Messages.vbp"))
texts = {(p["line"], p["text"]) for p in messages["problems"] if p["rule"] in (192, 195)}
check(texts == {(14, "Variable read, not written: hEdit - 2 reads, 0 writes"),
                (15, "Variable read, not written: lKey - 1 read, 0 writes"), (23, "Pass ByRef: ptCaret")},
      f"ByVal arguments: {sorted(texts)}")

# Members of an object declared As Object, reached through a variable or a property, that no
# class of the project declares may write what they are given: vHit and vChild are written;
# vNever, given to none, stays reported.
hosts = probe(os.path.join(fixtures, "Hosts", "Hosts.vbp"))
texts = {p["text"] for p in problems(hosts, 192)}
check(texts == {"Variable read, not written: vNever - 1 read, 0 writes"}, f"As Object members: {sorted(texts)}")

# A member used through a Collection's item, by its default member or by Item, may be any class's
# member of that name: IsActive's Let and Get and Owner's Get are used; Owner's Let is dead.
tasks = probe(os.path.join(fixtures, "Tasks", "Tasks.vbp"))
dead = {p["line"] for p in problems(tasks, 1, "clsTask.cls")}
check(dead == {19}, f"Collection items, dead procedures at {sorted(dead)}")

# Code left out by #If: each procedure begins a run of uncommented lines of its own, as in the
# code built. The three short ones there are no run of 25 lines together; the long one is.
legacy = probe(os.path.join(fixtures, "Legacy", "Legacy.vbp"))
runs = [(p["line"], p["text"]) for p in problems(legacy, 201)]
check(runs == [(42, "Too many uncommented lines: 28")], f"uncommented runs in excluded code: {runs}")

# Excel runs the procedures Application.OnTime and Application.Run name, Private ones too: Tick
# and modTimer.Tally live; Spare, named nowhere, is dead.
clock = probe(os.path.join(fixtures, "Clock", "Clock.vbp"))
dead = {p["line"] for p in problems(clock, 1)}
check(dead == {17}, f"Application.OnTime and Run, dead procedures at {sorted(dead)}")

# A Dictionary's or a Collection's default member passed ByRef hands over a copy of the value: the
# object is neither passed ByRef nor written. The String and the array element given to the same
# procedure still are.
lookups = probe(os.path.join(fixtures, "Lookups", "Lookups.vbp"))
texts = {(p["line"], p["text"]) for p in lookups["problems"] if p["rule"] in (195, 196)}
check(texts == {(12, "Pass ByRef: sClave"), (12, "ByVal parameter written to: sClave"), (24, "Pass ByRef: aNombres")},
      f"default members passed ByRef: {sorted(texts)}")

# A child class cannot see its base's Private members: Bird's own mName and Trace reuse no name.
# Legs hides the base's Public Legs and is reported.
aviary = probe(os.path.join(fixtures, "Aviary", "Aviary.vbproj"))
texts = {(p["line"], p["text"]) for p in problems(aviary, 186)}
check(texts == {(34, "Child reuses ancestor member name: Legs")},
      f"names of a base's Private members: {sorted(texts)}")

# Constructors are not inherited: Hammer's Shared Sub New and its two New reuse no name of Tool.
# Its Weight hides Tool's and is reported; the Overrides Describe and Finalize are meant to.
workshop = probe(os.path.join(fixtures, "Workshop", "Workshop.vbproj"))
texts = {(p["line"], p["text"]) for p in problems(workshop, 186)}
check(texts == {(55, "Child reuses ancestor member name: Weight")}, f"a child's constructors: {sorted(texts)}")

# b.Item(1, Flags:=n) = "x" and b.Item(2) = "x" write the indexed property: its Let is called and
# the array it writes is written; Nota's Let, written nowhere, is dead.
ledgers = probe(os.path.join(fixtures, "Ledgers", "Ledgers.vbp"))
dead = {p["line"] for p in problems(ledgers, 1, "clsBook.cls")}
check(dead == {28}, f"indexed Property Let written, dead procedures at {sorted(dead)}")

# A constant named in brackets, with its type character or with blanks around the dot of its
# module gives a condition as fixed as its plain name; the one that reads a variable does not.
limits = probe(os.path.join(fixtures, "Limits", "Limits.vbp"))
texts = {(p["line"], p["text"]) for p in problems(limits, 275)}
check(texts == {(7, "Condition always True - LIMIT > 5"), (8, "Condition always True - [Limit] > 5"),
                (9, "Condition always True - LIMIT% > 5"), (10, "Condition always True - Module1 . LIMIT > 5")},
      f"constant conditions: {sorted(texts)}")

# Debug.Print oItem.Caption, nCount: the ", nCount" is Print's, so the late-bound Caption is a
# Property Get called without arguments, as Title is; Spare, named nowhere, is dead.
captions = probe(os.path.join(fixtures, "Captions", "Captions.vbp"))
dead = {p["line"] for p in problems(captions, 1, "clsItem.cls")}
check(dead == {14}, f"late-bound members in a Print list, dead procedures at {sorted(dead)}")

# Itself returns Me and Report hands Me to a tally: neither could be Shared, though neither names a
# member of its class; Twice and Tally.Take could.
selves = probe(os.path.join(fixtures, "Selves", "Selves.vbproj"))
shared = {p["location"] for p in problems(selves, 270)}
check(shared == {"Counter.Twice", "Tally.Take"}, f"Shared expected: {sorted(shared)}")

# A Return inside Using, SyncLock or With leaves no unreachable code behind: their ends are none.
# The Next after a loop's Return is, as the Console line after one inside Using.
blocks = probe(os.path.join(fixtures, "Blocks", "Blocks.vbproj"))
unreachable = {(p["location"], p["line"]) for p in problems(blocks, 296)}
check(unreachable == {("Blocks.Looped", 27), ("Blocks.Stranded", 34)}, f"unreachable code: {sorted(unreachable)}")

# A name nothing declares, called where the project references a library this machine lacks, is
# the library's: GetDocId and SumTotals may fill lDocId and dTotal. UBound, Split, Str$ and the
# project's Report write nothing, so lNever stays reported; so do lWidth and sCaption, given to
# the form's own Move and TextWidth.
globals_ = probe(os.path.join(fixtures, "Globals", "Globals.vbp"))
texts = {p["text"] for p in problems(globals_, 192)}
check(texts == {"Variable read, not written: lNever - 3 reads, 0 writes",
                "Variable read, not written: lWidth - 2 reads, 0 writes",
                "Variable read, not written: sCaption - 1 read, 0 writes"},
      f"calls of a missing library: {sorted(texts)}")

# A generic method's type arguments come in parentheses of their own, before its arguments: what
# Fetch(Of String)(path, failure) and Pair(Of String, Integer)(key, count) are given is passed
# ByRef, and so written; Fetch's two-argument overload hands errorText on to the other, which
# writes it.
generics = probe(os.path.join(fixtures, "Generics", "Generics.vbproj"))
# TryFetch's <Out> opens no XML literal that would run on over the procedures after it.
lengths = {p["name"]: p["lines"] for p in generics["procedures"]}
check(lengths.get("TryFetch") == 5 and {"Pair", "Listed", "Typed", "Nested"} <= set(lengths),
      f"procedures after a parameter attribute: {lengths}")
check(not problems(generics, 192) and not problems(generics, 198),
      f"arguments of generic calls: {[p['text'] for p in problems(generics, 192) + problems(generics, 198)]}")
passed = {(p["location"], p["text"]) for p in problems(generics, 195)}
check(passed == {("Requests.Fetch(Of T)(String, String)", "Pass ByRef: errorText"),
                 ("Requests.TryFetch", "Pass ByRef: found"), ("Callers.Typed", "Pass ByRef: failure"),
                 ("Callers.Nested", "Pass ByRef: count")},
      f"ByRef passes of generic calls: {sorted(passed)}")

# Settings(index).Value and ByKey(key).Secret read the fields of the Setting a List(Of Setting)
# and a Dictionary(Of String, Setting) hold, Recent.Take(0).Origin and Recent.Latest.Owner those
# the project's own Shelf(Of Setting) gives, and found.Kind, taken.Source and last.Holder, with
# found, taken and last inferred from Settings(index), Recent.Take(index) and Recent.Latest, a
# Setting's, as is kept.Region of For Each kept In Recent, a Shelf that implements
# IEnumerable(Of T); Stamp, read nowhere, stays "written, not read".
# Channels(0).Flush() calls Channel's Flush and drops what it returns. Without the framework the
# collections' names say what their parenthesis gives, but List's Item, named, is unknown:
# Settings.Item(0).Name reads nothing. With it, the default members' and Item's type parameters
# say it (checked below).
def collection_elements(document, where, unread):
    texts = {(p["location"], p["text"]) for p in problems(document, 6) + problems(document, 152)}
    check(texts == {("Registry.Setting", f"Variable written, not read: {name} - 0 reads, 1 write")
                    for name in unread} | {("Startup.Main", "Return value discarded: Flush"),
                                           ("Startup.Main", "Return value discarded: Note(String)")},
          f"elements of generic collections {where}: {sorted(texts)}")
    # For Each key In ByKey.Keys declares a String: no object to clear, nor does Current.ToString(),
    # nor Settings(0).Label, the field of the Setting the list's parenthesis gives.
    check(not problems(document, 126), f"locals inferred values {where}: {problems(document, 126)}")
    # Current.ToString() calls one ToString: Object's with the framework (which VB binds to it, as it
    # binds every member Object declares), Channel's, the one class of its name, without it; not
    # every ToString of the framework's classes.
    callees = {p["name"]: p["callees"] for p in document["procedures"]}
    check(callees.get("Described") == 1, f"calls of a member Object declares {where}: {callees.get('Described')}")


COLLECTIONS = os.path.join(fixtures, "Collections", "Collections.vbproj")
collection_elements(probe(COLLECTIONS, dict(os.environ, CODROVAN_ASSEMBLY_FOLDERS="")), "without the framework",
                    ["Name", "Stamp"])

# With Debian's mono reference assemblies (tools/install-deps installs them): IList as an assembly
# lists it requires IEnumerable twice over, directly and through ICollection, and ICollection(Of
# String) both IEnumerables; an interface over IList alone and a class implementing ICollection(Of
# String) and IDisposable repeat none of them. IDoubled names IEnumerable beside IList: once.
STORE = ["/usr/lib/mono", "/usr/lib/mono/4.5"]
FRAMEWORK = dict(os.environ, CODROVAN_ASSEMBLY_FOLDERS=":".join(STORE))
if os.path.isfile("/usr/lib/mono/4.5/mscorlib.dll"):
    rosters = probe(os.path.join(fixtures, "Rosters", "Rosters.vbproj"), FRAMEWORK)
    check({os.path.basename(f["path"]) for f in rosters["files"]} >= {"mscorlib.dll"},
          f"the framework's assemblies are not read: {[f['path'] for f in rosters['files']]}")
    texts = {(p["location"], p["text"]) for p in problems(rosters, 266)}
    check(texts == {("IDoubled", "Interface duplicated - System.Collections.IEnumerable")},
          f"interfaces duplicated through the framework: {sorted(texts)}")
    # Arrays that Stream.Read, Array.Copy and Marshal.Copy fill are written; one whose element
    # alone is handed on is not.
    buffers = probe(os.path.join(fixtures, "Buffers", "Buffers.vbproj"), FRAMEWORK)
    unwritten = {p["location"]: p["text"] for p in problems(buffers, 192)}
    check(unwritten == {"Buffers.Unset": "Variable read, not written: chars - 1 read, 0 writes"},
          f"arrays the framework fills: {unwritten}")
    # Integer.TryParse, Date.TryParse and Short.TryParse are Int32's, DateTime's and Int16's:
    # they write what they are given ByRef; Limit's never, read beside Long.MaxValue, is not.
    parsing = probe(os.path.join(fixtures, "Parsing", "Parsing.vbproj"), FRAMEWORK)
    texts = {(p["location"], p["text"]) for p in problems(parsing, 192) + problems(parsing, 195)}
    check(texts == {("Parsing.Port", "Pass ByRef: value"), ("Parsing.Due", "Pass ByRef: value"),
                    ("Parsing.Count", "Pass ByRef: value"),
                    ("Parsing.Limit", "Variable read, not written: never - 1 read, 0 writes")},
          f"members of the type keywords: {sorted(texts)}")
    # rows(0)(1).Trim() takes the default member of what the first parenthesis gives: a String's
    # Trim, whose String is no object to clear.
    uncleared = {(p["location"], p["text"].rsplit(": ", 1)[-1]) for p in problems(parsing, 126)}
    check(not any(location.startswith("Parsing.") for location, _ in uncleared),
          f"a default member after a default member: {sorted(uncleared)}")
    # A parenthesis after a call's arguments or a default member indexes what it gives: the
    # Strings of a list of lists, a list and an array are no objects to clear, a row's field is
    # an Object.
    inferred = {v["name"]: v["type"] for v in parsing["variables"] if v["procedure"] == "Cells"}
    check({name: inferred.get(name) for name in ("head", "listed", "piece", "cell", "found")} ==
          {"head": "String", "listed": "String", "piece": "String", "cell": "Object", "found": "Object"},
          f"types of parentheses after a call or a default member: {inferred}")
    check(not {("Tables.Cells", name) for name in ("head", "listed", "piece")} & uncleared,
          f"Strings taken for objects: {sorted(uncleared)}")
    # A generic method's type parameters take the type arguments written with its call, the
    # framework's OfType's too; a member of an object that New makes gives the member's type, with
    # the type arguments written with the class.
    typed = {v["name"]: v["type"] for v in parsing["variables"] if v["procedure"] == "Typed"}
    check({name: typed.get(name) for name in ("first", "count", "stamps", "texts", "text", "item")} ==
          {"first": "String", "count": "Integer", "stamps": "List(Of Date)",
           "texts": "System.Collections.Generic.IEnumerable(Of String)", "text": "String", "item": "String"},
          f"types of generic methods' calls and of members of objects made: {typed}")
    # An extension method's type parameters take what its receiver gives, and a member of the
    # item it gives is the item's class's: first.Dust() calls Shelf's Dust, each item of a For
    # Each over shelves.Where(...) its Sweep, shelves.Where(...).First() its Stack, and the
    # local that shelves.Where(...).Last() gives its Shine.
    queried = {v["name"]: v["type"] for v in parsing["variables"] if v["procedure"] == "Queried"}
    check({name: queried.get(name)
           for name in ("first", "top", "bare", "picked", "kept", "listed", "label", "pair")} ==
          {"first": "Shelf", "top": "Shelf", "bare": "Shelf", "picked": "Shelf",
           "kept": "System.Collections.Generic.IEnumerable(Of Shelf)",
           "listed": "System.Collections.Generic.List(Of Shelf)", "label": "String",
           "pair": "System.Collections.Generic.KeyValuePair(Of String, Shelf)"},
          f"types of extension methods' calls: {queried}")
    called = {p["name"]: p["callers"] for p in parsing["procedures"] if p["module"] == "Shelf"}
    check(all(called.get(name) == 1 for name in ("Dust", "Sweep", "Stack", "Shine")),
          f"the calls of the items' members: {called}")
    # Rack inherits List(Of Shelf): its items, its parenthesis and its Item are Shelves. A pair
    # of the dictionary, enumerated or inferred from First, holds a Shelf as its Value; the
    # First and Last of an array of Shelves, declared either way, are Shelves, and its items
    # ordered and listed a List(Of Shelf), as an IOrderedEnumerable inherits IEnumerable. The
    # dictionary's Values listed and the Rack's enumerator, classes nested in generic ones, have
    # their containers' arguments.
    check(all(called.get(name) == 1 for name in ("Wipe", "Fold", "Tag", "Pack", "Mend", "Polish", "Wrap",
                                                 "Level", "Brush", "Buff")),
          f"the calls of members through a generic base, an inferred pair and an array: {called}")
    inherited = {v["name"]: v["type"] for v in parsing["variables"] if v["procedure"] == "Inherited"}
    check({name: inherited.get(name) for name in ("held", "entry", "oldest", "ordered", "values", "walker")} ==
          {"held": "Shelf", "entry": "System.Collections.Generic.KeyValuePair(Of String, Shelf)",
           "oldest": "Shelf", "ordered": "List(Of Shelf)", "values": "List(Of Shelf)",
           "walker": "System.Collections.Generic.List(Of Shelf).Enumerator"},
          f"types of the items of a generic base, of a dictionary and of an array: {inherited}")
    collection_elements(probe(COLLECTIONS, FRAMEWORK),
                        "with the framework", ["Stamp"])
    # MessageBox.Show as a statement discards what MsgBox's does: nothing worth keeping where the
    # box shows OK alone (no buttons, or OK, after an owner window too); Yes or No, or buttons
    # known only at run time, ask for the answer.
    dialogs = probe(os.path.join(fixtures, "Dialogs", "Dialogs.vbproj"), FRAMEWORK)
    discarded = {(p["location"], p["line"]) for p in problems(dialogs, 152)}
    check(discarded == {("Program.Main", 9), ("Program.Ask", 15)}, f"message boxes' answers discarded: {sorted(discarded)}")
    # Attribute classes, with Attribute read from its assembly: what an attribute's use sets is
    # live, a class inheriting the framework's DescriptionAttribute is one too, and each that no
    # class inherits could be NotInheritable.
    attributes = probe(os.path.join(fixtures, "Attributes", "Attributes.vbproj"), FRAMEWORK)
    dead = sorted((p["module"], p["name"]) for p in attributes["procedures"]
                  if p["module"].endswith("Attribute") and p["dead"])
    check(not dead, f"members of attribute classes dead: {dead}")
    unsealed = {p["location"] for p in problems(attributes, 140)}
    check(unsealed == {"KeyColumnAttribute", "NoteAttribute"}, f"attribute classes to seal: {sorted(unsealed)}")
else:
    failures.append("Debian's mono reference assemblies are not installed (tools/install-deps installs them)")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("all checks passed")
