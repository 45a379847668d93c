#!/usr/bin/python3
"""Writes the seeds of ProjRecordsFuzz, FolderInputFuzz and DeclaredDllFuzz.

ProjRecordsFuzz: a first byte picking the input (0 .vbp, 1 .vbproj, 2 .vbg, 3 .sln, 4 .mak), then
its text. FolderInputFuzz: entries of a kind byte (0 file, 1 folder, 2 link), a name and a body,
each ended by a NUL. DeclaredDllFuzz: a module's text, a NUL, then the bytes of the DLL its
Declares name (the DLLs of readers/binaries/tests/fixtures/pe). Some seeds reach sizes that once stalled
the readers: a line of 32 KB, an element with 10,000 attributes, 10,000 nested elements, folders
nested 48 deep, a link to "/" and link loops. (The sizes that stalled the Release program, 100,000
attributes or elements, take over a minute per input in the instrumented fuzz build, past its
limit of a slow unit; the probe tests of hostile input run them.)"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
PE = os.path.join(HERE, "..", "..", "readers", "binaries", "tests", "fixtures", "pe")


def crlf(text):
    return text.replace("\n", "\r\n").encode("cp1252")


def write(target, name, data):
    folder = os.path.join(HERE, "seeds", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


# ---- ProjRecordsFuzz
def record(name, kind, text):
    write("ProjRecordsFuzz", name, bytes([kind]) + (crlf(text) if isinstance(text, str) else text))


VBP = ('Type=Exe\nReference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#..\\..\\Windows\\system32\\stdole2.tlb'
       '#OLE Automation\nObject={831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0; MSCOMCTL.OCX\n'
       'Module=Module1; Module1.bas\nClass=Class1; Class1.cls\nForm=Form1.frm\nModule=Self; Input.vbp\n'
       'Module=Folder; Two\nRelatedDoc=Notes.txt\nResFile32="Strings.res"\nStartup="Form1"\nTitle="Input"\n'
       'ExeName32="Input.exe"\nCondComp="DEBUGMODE = 1 : WIN32 = -1"\nName="Input"\nVersionCompatible32="1"\n'
       'CompatibleEXE32="Input.exe"\n\n[MS Transaction Server]\nAutoRefresh=1\n')
record("vbp", 0, VBP)
record("vbp-long-line", 0, VBP + 'Title="' + "x" * (32 * 1024) + '"\n' + "Module=M; " + "a\\" * 8000 + "b.bas\n")
record("vbp-many-modules", 0, "Type=Exe\n" + "".join("Module=M%d; M%d.bas\n" % (i, i) for i in range(1000)) +
       'Name="Many"\n')

VBPROJ = ('<?xml version="1.0" encoding="utf-8"?>\n<Project ToolsVersion="4.0" DefaultTargets="Build" '
          'xmlns="http://schemas.microsoft.com/developer/msbuild/2003">\n  <PropertyGroup>\n'
          '    <OutputType>WinExe</OutputType>\n    <RootNamespace>Input</RootNamespace>\n'
          '    <AssemblyName>$(MSBuildProjectName)</AssemblyName>\n'
          '    <TargetFrameworkVersion>v3.5</TargetFrameworkVersion>\n    <OptionStrict>On</OptionStrict>\n'
          '    <ProjectGuid>{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}</ProjectGuid>\n  </PropertyGroup>\n'
          "  <PropertyGroup Condition=\" '$(Configuration)|$(Platform)' == 'Debug|AnyCPU' \">\n"
          '    <DefineConstants>TRACE=1,DEBUG=-1</DefineConstants>\n  </PropertyGroup>\n  <ItemGroup>\n'
          '    <Reference Include="System.Xml, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089" />\n'
          '    <Reference Include="Orchard">\n      <HintPath>..\\lib\\Orchard.dll</HintPath>\n    </Reference>\n'
          '    <Import Include="System.Collections.Generic" />\n  </ItemGroup>\n  <ItemGroup>\n'
          '    <Compile Include="Module1.vb" />\n    <Compile Include="Input.vbproj" />\n'
          '    <Compile Include="My Project\\*.vb" />\n    <None Include="app.config" />\n'
          '    <ProjectReference Include="Net\\Net.vbproj">\n'
          '      <Project>{11111111-2222-3333-4444-555555555555}</Project>\n      <Name>Net</Name>\n'
          '    </ProjectReference>\n  </ItemGroup>\n%s</Project>\n')
record("vbproj", 1, VBPROJ % "")
record("vbproj-attributes", 1, VBPROJ % ("  <ItemGroup>\n    <Compile Include=\"Module1.vb\" " +
                                         " ".join('a%d=""' % i for i in range(10000)) + " />\n  </ItemGroup>\n"))
record("vbproj-nested", 1, VBPROJ % ("<a>" * 10000 + "</a>" * 10000 + "\n"))
record("vs2003", 1, '<VisualStudioProject>\n    <VisualBasic ProjectType = "Local" ProductVersion = "7.10.3077" '
       'SchemaVersion = "2.0" ProjectGuid = "{22222222-3333-4444-5555-666666666666}">\n        <Build>\n'
       '            <Settings AssemblyName = "Old" OutputType = "Exe" RootNamespace = "Old" />\n'
       '            <References>\n                <Reference Name = "Net" Project = '
       '"{11111111-2222-3333-4444-555555555555}" Package = "{F184B08F-C81C-45F6-A57F-5ABD9991F28F}" />\n'
       '            </References>\n            <Imports>\n                <Import Namespace = "System" />\n'
       '            </Imports>\n        </Build>\n        <Files>\n            <Include>\n'
       '                <File RelPath = "Module1.vb" SubType = "Code" BuildAction = "Compile" />\n'
       '            </Include>\n        </Files>\n    </VisualBasic>\n</VisualStudioProject>\n')
record("vbg", 2, "VBGROUP 5.0\nStartupProject=Two\\Two.vbp\nProject=Input.vbg\nProject=Both.vbg\n"
       "Project=Net\\Net.vbproj\nProject=Missing.vbp\nProject=Two\n")
SLN_PROJECT = 'Project("{F184B08F-C81C-45F6-A57F-5ABD9991F28F}") = "%s", "%s", "{%s}"\n'
SLN = ("\nMicrosoft Visual Studio Solution File, Format Version 10.00\n# Visual Studio 2008\n" +
       SLN_PROJECT % ("Net", "Net\\Net.vbproj", "11111111-2222-3333-4444-555555555555") +
       "\tProjectSection(ProjectDependencies) = postProject\n"
       "\t\t{22222222-3333-4444-5555-666666666666} = {22222222-3333-4444-5555-666666666666}\n"
       "\tEndProjectSection\nEndProject\n" +
       SLN_PROJECT % ("Solution Items", "Solution Items", "2150E333-8FDC-42A3-9474-1A3956D46DE8") +
       "\tProjectSection(SolutionItems) = preProject\n\t\tNotes.txt = Notes.txt\n\tEndProjectSection\nEndProject\n"
       "Global\n\tGlobalSection(SolutionConfigurationPlatforms) = preSolution\n\t\tDebug|Any CPU = Debug|Any CPU\n"
       "\tEndGlobalSection\n\tGlobalSection(ProjectConfigurationPlatforms) = postSolution\n"
       "\t\t{11111111-2222-3333-4444-555555555555}.Debug|Any CPU.ActiveCfg = Debug|Any CPU\n"
       "\tEndGlobalSection\nEndGlobal\n")
record("sln", 3, SLN)
record("sln-cut", 3, SLN[: SLN.index('"Net\\Net')] + '"Ne')
record("sln-many", 3, "\nMicrosoft Visual Studio Solution File, Format Version 11.00\n" +
       "".join(SLN_PROJECT % ("P%d" % i, "P%d\\P%d.vbproj" % (i, i), "%08X-0000-0000-0000-000000000000" % i) +
               "EndProject\n" for i in range(2000)))
record("mak", 4, "MODULE1.BAS\nCLASS1.CLS\nFORM1.FRM\nProjWinSize=152,402,248,215\nTitle=\"Input\"\n"
       "ExeName=\"INPUT.EXE\"\n")


# ---- FolderInputFuzz
def tree(name, entries):
    data = b""
    for kind, path, body in entries:
        data += bytes([kind]) + path.encode() + b"\0" + (crlf(body) if isinstance(body, str) else body) + b"\0"
    write("FolderInputFuzz", name, data)


BAS = 'Attribute VB_Name = "%s"\nOption Explicit\n\nSub Main()\nEnd Sub\n'
PROJECT = [
    (0, "App/App.vbp", 'Type=Exe\nModule=Module1; Module1.bas\nName="App"\n'),
    (0, "App/Module1.bas", BAS % "Module1"),
    (0, "App/Loose.bas", BAS % "Loose"),
    (0, "Net/Net.vbproj", VBPROJ % ""),
    (0, "Net/Module1.vb", "Module Module1\nEnd Module\n"),
    (0, "All.vbg", "VBGROUP 5.0\nStartupProject=App\\App.vbp\nProject=Net\\Net.vbproj\nProject=\\\n"),
]
tree("projects", PROJECT)
tree("loose", [(0, "Module1.bas", BAS % "Module1"), (0, "Class1.cls", 'Attribute VB_Name = "Class1"\n'),
               (0, "Sub/Form1.frm", 'VERSION 5.00\nBegin VB.Form Form1\nEnd\nAttribute VB_Name = "Form1"\n'),
               (0, "Sub/Module2.vb", "Module Module2\nEnd Module\n"), (1, "Empty", "")])
tree("links", PROJECT + [(2, "Root", "/"), (2, "Up", ".."), (2, "App/Self", "."), (2, "Out", "../../.."),
                         (2, "Net/Again", "../App"), (2, "Dangling", "Nowhere/x"), (2, "Module9.bas", "/dev/zero"),
                         (2, "App/Other.bas", "../Net/Module1.vb")])
tree("deep", [(0, "/".join("D%d" % i for i in range(47)) + "/Deep.bas", BAS % "Deep"),
              (2, "/".join("D%d" % i for i in range(20)) + "/Top", "../" * 20)])
tree("long-line", [(0, "Long.bas", BAS % "Long" + "Sub Two()\n    " + "x = x + 1: " * 3000 + "\nEnd Sub\n")])


# ---- DeclaredDllFuzz
CALLER = open(os.path.join(PE, "Caller.bas"), "rb").read().replace(b"Fives32", b"Fuzz").replace(b"fives32", b"fuzz")
SHAPES = crlf('Attribute VB_Name = "Caller"\nOption Explicit\n'
              'Private Declare Function Area Lib "Fuzz.dll" Alias "?Area@Circle@Shapes@@SAHH@Z" (ByVal R As Long) As Long\n'
              'Private Declare Function AddNumbers Lib "Fuzz" Alias "_AddNumbers@8" (ByVal A As Long, ByVal B As Long) As Long\n'
              'Private Declare Sub Plain Lib "FUZZ.DLL" ()\nPrivate Declare Sub LabelA Lib "Fuzz.dll" (ByVal A As Long)\n'
              'Private Declare Sub Nothing Lib "Fuzz.dll" Alias "#99999" ()\n'
              'Public Sub Main()\n    Plain\n    LabelA Area(2) + AddNumbers(1, 2)\nEnd Sub\n')
for dll in ("Fives32.dll", "Fives64.dll", "Client32.dll", "NotAPE.dll"):
    write("DeclaredDllFuzz", os.path.splitext(dll)[0], CALLER + b"\0" + open(os.path.join(PE, dll), "rb").read())
for dll in ("Shapes32.dll", "Shapes64.dll"):
    write("DeclaredDllFuzz", os.path.splitext(dll)[0], SHAPES + b"\0" + open(os.path.join(PE, dll), "rb").read())
write("DeclaredDllFuzz", "many-declares",
      crlf('Attribute VB_Name = "Caller"\n' + "".join('Private Declare Function F%d Lib "Fuzz.dll" Alias "#%d" () As Long\n'
                                                     % (i, i % 7) for i in range(3000))) +
      b"\0" + open(os.path.join(PE, "Fives32.dll"), "rb").read())
