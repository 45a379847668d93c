#!/usr/bin/env python3
"""The note of assembly references no file was found for, through the probe.

Usage: unlocated-assemblies.py PROBE FIXTURES STAND_IN
  FIXTURES  testsupport/fixtures (the Ledger solution: two VB.NET projects, one referencing
            System.Windows.Forms and System.Drawing, both System and System.Core)
  STAND_IN  a small assembly that stands for every framework assembly of a made-up store

With no assembly folder (as on a system without mono's reference assemblies) the analysis lists one
note naming every reference not found, each once, however many projects name it, and says what
that means; with a store that holds every referenced assembly there is none, and the assemblies are
read as referenced libraries; a Visual Studio 2005 project's references of framework 2.0 are
served by a store of 4.0 assemblies, and the note names what served them."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

probe, fixtures, stand_in = sys.argv[1:4]
solution = os.path.join(fixtures, "Ledger", "Ledger.sln")
PREFIX = "Referenced .NET assemblies not found: "
failures = []


def analyse(folders):
    env = dict(os.environ, LC_ALL="C.UTF-8", TZ="UTC", CODROVAN_ASSEMBLY_FOLDERS=folders)
    result = subprocess.run([probe, solution], capture_output=True, text=True, env=env)
    if result.returncode != 0:
        sys.exit(f"probe failed ({result.returncode}): {result.stderr[-2000:]}")
    return json.loads(result.stdout)


def notes(document):
    return [e for e in document["notes"] if e["text"].startswith(PREFIX)]


# No assembly folder at all: one note for the analysis, with every name once.
absent = analyse("")
found = notes(absent)
if len(found) != 1:
    failures.append(f"no folder: {len(found)} notes, errors {absent['errors']}")
else:
    note = found[0]
    names = note["text"][len(PREFIX):].split(". ")[0].split(", ")
    expected = {"mscorlib", "Microsoft.VisualBasic", "System", "System.Core", "System.Drawing",
                "System.Windows.Forms"}
    if set(names) != expected or len(names) != len(expected):
        failures.append(f"no folder: names {names}, expected each of {sorted(expected)} once")
    for words in ("The mono reference assemblies are not installed on this system",
                  "the types and members of these assemblies are unknown to the analysis"):
        if words not in note["text"]:
            failures.append(f"no folder: the note does not say {words!r}: {note['text']!r}")
    if not note["file"].endswith("Ledger.sln") or note["phase"] != 1:
        failures.append(f"no folder: the note concerns {note['file']!r} in phase {note['phase']}")
    if absent["errors"] or absent["notes"] != found:
        failures.append(f"no folder: errors {absent['errors']}, other notes {absent['notes']}")
    libraries = [f["path"] for f in absent["files"] if f["path"].endswith(".dll")]
    if libraries:
        failures.append(f"no folder: libraries listed {libraries}")

# A store of the layout mono installs (gac/NAME/VERSION__TOKEN/NAME.dll) that holds every one:
# no note.
store = tempfile.mkdtemp(prefix="unlocated-store-")
try:
    for name in ("mscorlib", "Microsoft.VisualBasic", "System", "System.Core", "System.Drawing",
                 "System.Windows.Forms"):
        for version in ("4.0.0.0", "10.0.0.0"):
            for token in ("b77a5c561934e089", "b03f5f7f11d50a3a"):
                folder = os.path.join(store, "gac", name, f"{version}__{token}")
                os.makedirs(folder)
                shutil.copyfile(stand_in, os.path.join(folder, name + ".dll"))
    present = analyse(store)
    if present["errors"]:
        failures.append(f"store: errors {present['errors']}")
    read = sorted(os.path.basename(f["path"]) for f in present["files"] if f["path"].startswith(store))
    if "System.Windows.Forms.dll" not in read:
        failures.append(f"store: the referenced assemblies read are {read}")

    # An empty store: the note names the folder looked in, and Microsoft.VisualBasic as what
    # Debian does not package.
    empty = os.path.join(store, "empty")
    os.makedirs(empty)
    found = notes(analyse(empty))
    if len(found) != 1 or any(words not in found[0]["text"] for words in (
            "Debian's mono packages hold no Microsoft.VisualBasic; ",
            f"the others are not among the reference assemblies installed in {empty}, so")):
        failures.append(f"empty store: notes {found}")

    # A Visual Studio 2005 project names framework 2.0 without versions; a store of 4.0.0.0 serves
    # it as .NET does, and the note says by what. Microsoft.VisualBasic, which Debian does not
    # package, stays missing and is named as such.
    old = os.path.join(store, "Old2005")
    os.makedirs(old)
    with open(os.path.join(old, "Old2005.vbproj"), "w", newline="\r\n") as f:
        f.write("""<?xml version="1.0" encoding="utf-8"?>
<Project DefaultTargets="Build" xmlns="http://schemas.microsoft.com/developer/msbuild/2003">
  <PropertyGroup>
    <ProductVersion>8.0.50727</ProductVersion>
    <SchemaVersion>2.0</SchemaVersion>
    <OutputType>WinExe</OutputType>
    <RootNamespace>Old2005</RootNamespace>
    <AssemblyName>Old2005</AssemblyName>
    <MyType>WindowsForms</MyType>
  </PropertyGroup>
  <ItemGroup>
    <Reference Include="System" />
    <Reference Include="System.Windows.Forms" />
  </ItemGroup>
  <ItemGroup>
    <Compile Include="Form1.vb" />
  </ItemGroup>
  <Import Project="$(MSBuildBinPath)\\Microsoft.VisualBasic.targets" />
</Project>
""")
    with open(os.path.join(old, "Form1.vb"), "w", newline="\r\n") as f:
        f.write("Public Class Form1\n    Inherits System.Windows.Forms.Form\nEnd Class\n")
    newer = os.path.join(store, "newer")
    served = {}
    for name, token in (("mscorlib", "b77a5c561934e089"), ("System", "b77a5c561934e089"),
                        ("System.Windows.Forms", "b77a5c561934e089")):
        folder = os.path.join(newer, "gac", name, f"4.0.0.0__{token}")
        os.makedirs(folder)
        served[name] = os.path.join(folder, name + ".dll")
        shutil.copyfile(stand_in, served[name])
    env = dict(os.environ, LC_ALL="C.UTF-8", TZ="UTC", CODROVAN_ASSEMBLY_FOLDERS=newer)
    result = subprocess.run([probe, os.path.join(old, "Old2005.vbproj")], capture_output=True, text=True, env=env)
    document = json.loads(result.stdout) if result.stdout.startswith("{") else {"errors": [], "files": []}
    read = {f["path"] for f in document["files"]}
    if not set(served.values()) <= read:
        failures.append(f"2005: the 4.0 store serves {sorted(read)}, not {sorted(served.values())}")
    found = notes(document)
    text = found[0]["text"] if len(found) == 1 else ""
    for words in ["Referenced .NET assemblies not found: Microsoft.VisualBasic. ",
                  "Debian's mono packages hold no Microsoft.VisualBasic, so",
                  f"System.Windows.Forms 2.0.0.0 by 4.0.0.0 ({served['System.Windows.Forms']})"]:
        if words not in text:
            failures.append(f"2005: the note does not say {words!r}: {found}")
finally:
    shutil.rmtree(store)

if failures:
    sys.exit("\n".join(failures))
print("ok: one note without the assemblies, none with them, 2.0 references served by 4.0")
