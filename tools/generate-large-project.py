#!/usr/bin/env python3
"""Writes a large Visual Basic project for the benchmarks.

classic (default): a VB6 project, standard modules, classes and forms as the VB IDE saves them
(CR LF, Windows-1252), with declarations, Declare statements, properties, events and procedures of
varied length. With --chain N the standard modules form chains of N files: each one's Link
procedure calls the Link procedure of the next module of its chain, so that the files require one
another as real code's do (the file dependency and subsystem reports have something to walk).

vbnet: a VB 2010 console project as Visual Studio writes it: a .vbproj (MSBuild, UTF-8 with BOM),
"My Project" with its generated files, and .vb files (UTF-8 with BOM, CR LF) holding modules,
classes, interfaces, structures and enums with Subs, Functions, Properties, events and
constructors, so that phase 1 of the VB.NET reader can be measured. With --designer-lines N it
adds a Windows Forms form whose generated .Designer.vb file holds about N lines (the declarations
and InitializeComponent of many controls, as the forms designer writes them).

The same arguments always give the same files."""
import argparse
import os
import random
import sys
import uuid


def classic_module_text(name, target, rng, kind, link=None):
    lines = []
    if kind == "cls":
        lines += ["VERSION 1.0 CLASS", "BEGIN", "  MultiUse = -1  'True", "END",
                  f'Attribute VB_Name = "{name}"', "Attribute VB_GlobalNameSpace = False",
                  "Attribute VB_Creatable = True", "Attribute VB_PredeclaredId = False",
                  "Attribute VB_Exposed = False"]
    elif kind == "frm":
        lines += ["VERSION 5.00", f"Begin VB.Form {name}", f'   Caption         =   "{name}"',
                  "   ClientHeight    =   3195", "   ClientWidth     =   4680",
                  "   Begin VB.CommandButton cmdOK", '      Caption         =   "OK"',
                  "      Height          =   495", "      Left            =   120",
                  "      TabIndex        =   0", "      Top             =   120",
                  "      Width           =   1215", "   End", "End",
                  f'Attribute VB_Name = "{name}"', "Attribute VB_GlobalNameSpace = False",
                  "Attribute VB_Creatable = False", "Attribute VB_PredeclaredId = True",
                  "Attribute VB_Exposed = False"]
    else:
        lines.append(f'Attribute VB_Name = "{name}"')
    lines += ["Option Explicit", "", f"' {name}: generated for the phase-1 benchmark", "",
              f"Private Const MAX_{name.upper()} As Long = 100",
              f"Private m{name}Count As Long", f"Public g{name}Total As Double", ""]
    if kind == "bas":
        lines.append(f'Private Declare Function GetTickCount{name} Lib "kernel32" Alias "GetTickCount" () As Long')
        lines.append("")
    if kind == "cls":
        lines += ["Public Event Changed(ByVal NewValue As Long)", "",
                  "Public Property Get Count() As Long", f"    Count = m{name}Count", "End Property", "",
                  "Public Property Let Count(ByVal Value As Long)", f"    m{name}Count = Value",
                  "    RaiseEvent Changed(Value)", "End Property", ""]
    if kind == "frm":
        lines += ["Private Sub cmdOK_Click()", "    Unload Me", "End Sub", ""]
    if link is not None:
        # The last module of a chain calls nothing; the random procedures below are left as they are.
        lines += [f"Public Sub Link{name}()", f"    Link{link}" if link else "    Debug.Print 0", "End Sub", ""]
    n = 0
    while len(lines) < target:
        n += 1
        body = rng.randint(5, 40)
        scope = rng.choice(["Public", "Private", "Friend" if kind == "cls" else "Public"])
        if rng.random() < 0.5:
            lines.append(f"{scope} Function Compute{n}(ByVal a As Long, Optional ByVal b As Long = 2) As Long")
            end = "End Function"
        else:
            lines.append(f"{scope} Sub Process{n}(ByRef items() As String, ByVal count As Integer)")
            end = "End Sub"
        lines += ["    Dim i As Long, total As Long", '    Dim text As String: text = "caf\u00e9 " & CStr(a)' if end == "End Function" else "    Dim text As String"]
        for k in range(body):
            r = rng.random()
            if r < 0.15:
                lines += [f"    For i = 1 To {k + 3}", "        total = total + i * 2 ' running sum", "    Next i"]
            elif r < 0.3:
                lines += [f"    If total > MAX_{name.upper()} Then", "        total = total - 1",
                          "    Else", "        total = total + 1", "    End If"]
            elif r < 0.4:
                lines += ["    Select Case total", "        Case 0: total = 1", "        Case Else: total = total \\ 2",
                          "    End Select"]
            elif r < 0.5:
                lines.append('    text = text & "value " & _')
                lines.append('        CStr(total)')
            else:
                lines.append(f"    total = total + {k} ' step {k}")
        if end == "End Function":
            lines.append(f"    Compute{n} = total")
        lines += [end, ""]
    return "\r\n".join(lines) + "\r\n"


def write_classic(out, total, per_file, rng, chain=0):
    files = max(1, total // per_file)
    members = []
    written = 0
    # Standard modules are the files i with i % 4 in (0, 1); the k-th of them is file 4 * (k // 2) + k % 2.
    bas_files = [i for i in range(files) if i % 4 < 2]
    for i in range(files):
        kind = "bas" if i % 4 < 2 else ("cls" if i % 4 == 2 else "frm")
        name = {"bas": "modBench", "cls": "clsBench", "frm": "frmBench"}[kind] + str(i + 1)
        link = None
        if chain > 1 and kind == "bas":
            k = (i // 4) * 2 + i % 4
            following = k + 1 < len(bas_files) and (k + 1) % chain != 0
            link = f"modBench{bas_files[k + 1] + 1}" if following else ""
        text = classic_module_text(name, per_file, rng, kind, link)
        written += text.count("\r\n")
        with open(os.path.join(out, f"{name}.{kind}"), "wb") as f:
            f.write(text.encode("cp1252"))
        members.append({"bas": f"Module={name}; {name}.bas", "cls": f"Class={name}; {name}.cls",
                        "frm": f"Form={name}.frm"}[kind])
    vbp = ["Type=Exe",
           "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#..\\..\\Windows\\system32\\stdole2.tlb#OLE Automation"]
    vbp += members
    # The VB6 IDE writes Retained; without it the project reads as one of VB5.
    vbp += ['Startup="Sub Main"', 'Title="Bench"', 'ExeName32="Bench.exe"', 'Name="Bench"',
            "MajorVer=1", "MinorVer=0", "RevisionVer=0", "Retained=0"]
    with open(os.path.join(out, "Bench.vbp"), "wb") as f:
        f.write(("\r\n".join(vbp) + "\r\n").encode("cp1252"))
    return os.path.join(out, "Bench.vbp"), files, written


# ---- VB.NET

def net_body(rng, lines, indent, count, name):
    """Statements of a procedure body: blocks of the kinds real code has, about count of them."""
    pad = " " * indent
    for k in range(count):
        r = rng.random()
        if r < 0.12:
            lines += [f"{pad}For i As Integer = 1 To {k + 3}", f"{pad}    total += i * 2 ' running sum",
                      f"{pad}Next"]
        elif r < 0.24:
            lines += [f"{pad}If total > MaxItems Then", f"{pad}    total -= 1",
                      f"{pad}ElseIf total < 0 Then", f"{pad}    total = 0", f"{pad}Else",
                      f"{pad}    total += 1", f"{pad}End If"]
        elif r < 0.32:
            lines += [f"{pad}Select Case total", f"{pad}    Case 0", f"{pad}        total = 1",
                      f"{pad}    Case 1 To 10", f"{pad}        total *= 2", f"{pad}    Case Else",
                      f"{pad}        total \\= 2", f"{pad}End Select"]
        elif r < 0.40:
            lines += [f"{pad}Dim k{k} As Integer = {k}", f"{pad}Try",
                      f"{pad}    total = CInt(text.Length / (k{k} + 1))",
                      f"{pad}Catch ex As DivideByZeroException", f"{pad}    Debug.WriteLine(ex.Message)",
                      f"{pad}Finally", f"{pad}    total += 1", f"{pad}End Try"]
        elif r < 0.48:
            lines += [f"{pad}For Each item As String In names", f"{pad}    If item.StartsWith(\"a\") Then Continue For",
                      f"{pad}    text &= item", f"{pad}Next"]
        elif r < 0.54:
            lines += [f"{pad}Using writer As New IO.StringWriter()", f"{pad}    writer.Write(text)",
                      f"{pad}    text = writer.ToString()", f"{pad}End Using"]
        elif r < 0.60:
            lines += [f"{pad}Dim square{k} = Function(x As Integer) x * x",
                      f"{pad}total += square{k}({k})"]
        elif r < 0.66:
            lines += [f"{pad}text = String.Format(\"{{0}}: {{1}}\", _", f"{pad}                     \"{name}\", total)"]
        elif r < 0.70:
            lines += [f"{pad}Do While total > 1000", f"{pad}    total \\= 3", f"{pad}Loop"]
        else:
            lines.append(f"{pad}total += {k} ' step {k}")


def net_procedures(rng, lines, target, indent, shared, name):
    """Procedures and properties until the file reaches target lines."""
    pad = " " * indent
    n = 0
    while len(lines) < target:
        n += 1
        r = rng.random()
        static = "Shared " if shared == "class" and rng.random() < 0.2 else ""
        scope = rng.choice(["Public", "Private", "Friend", "Protected"]) if shared == "class" else \
            rng.choice(["Public", "Private", "Friend"])
        if r < 0.15 and shared == "class":
            lines += [f"{pad}''' <summary>The value number {n}.</summary>",
                      f"{pad}Public Property Value{n}() As Integer", f"{pad}    Get",
                      f"{pad}        Return _count + {n}", f"{pad}    End Get",
                      f"{pad}    Set(ByVal value As Integer)", f"{pad}        _count = value - {n}",
                      f"{pad}    End Set", f"{pad}End Property", ""]
            continue
        if r < 0.55:
            lines.append(f"{pad}{scope} {static}Function Compute{n}(ByVal a As Integer, "
                         f"Optional ByVal b As Integer = 2) As Integer")
            end = "End Function"
        else:
            lines.append(f"{pad}{scope} {static}Sub Process{n}(ByVal names As IEnumerable(Of String), "
                         f"ByRef result As Long)")
            end = "End Sub"
        lines.append(f"{pad}    Dim total As Integer = 0")
        lines.append(f"{pad}    Dim text As String = \"caf\u00e9 \" & {'a.ToString()' if end == 'End Function' else 'result.ToString()'}")
        if end == "End Function":
            lines.append(f"{pad}    Dim names As New List(Of String) From {{\"alpha\", \"beta\"}}")
        net_body(rng, lines, indent + 4, rng.randint(4, 30), name)
        lines.append(f"{pad}    Return total + b" if end == "End Function" else f"{pad}    result = total")
        lines += [f"{pad}{end}", ""]


def net_file_text(name, kind, target, rng):
    lines = ["Imports System.Text", "Imports System.IO", ""]
    if kind == "module":
        lines += [f"''' <summary>Helpers {name}: generated for the phase-1 benchmark.</summary>",
                  f"Module {name}", "", "    Private Const MaxItems As Integer = 100",
                  f"    Friend Total{name} As Long", ""]
        if name == "Module1":
            lines += ["    Sub Main()", "        Dim people As New List(Of Customer2)",
                      "        Console.WriteLine(\"Bench: \" & people.Count)", "    End Sub", ""]
        net_procedures(rng, lines, target - 2, 4, "module", name)
        lines += ["End Module"]
    elif kind == "class":
        lines += ["''' <summary>", f"''' {name}: generated for the phase-1 benchmark.", "''' </summary>",
                  f"Public Class {name}", "    Implements IComparable(Of " + name + ")", "",
                  "    Private Const MaxItems As Integer = 100", "    Private _count As Integer",
                  "    Private ReadOnly _items As New List(Of String)", "",
                  "    Public Event Changed As EventHandler", "",
                  "    Public Sub New()", "        _count = 0", "    End Sub", "",
                  "    Public Sub New(ByVal count As Integer)", "        Me.New()", "        _count = count",
                  "    End Sub", "",
                  "    Public Property Name As String", "",
                  "    Public Property Count() As Integer", "        Get", "            Return _count",
                  "        End Get", "        Set(ByVal value As Integer)", "            _count = value",
                  "            RaiseEvent Changed(Me, EventArgs.Empty)", "        End Set", "    End Property", "",
                  "    Public ReadOnly Property Items() As IList(Of String)", "        Get",
                  "            Return _items", "        End Get", "    End Property", "",
                  f"    Public Function CompareTo(ByVal other As {name}) As Integer _",
                  f"        Implements IComparable(Of {name}).CompareTo",
                  "        Return _count.CompareTo(other._count)", "    End Function", "",
                  "#Region \"Operations\"", ""]
        net_procedures(rng, lines, target - 8, 4, "class", name)
        lines += ["#End Region", "", "    Public Overrides Function ToString() As String",
                  "        Return String.Format(\"{0} ({1})\", Name, _count)", "    End Function", "",
                  "End Class"]
    else:
        lines += ["Namespace Data", "", f"    Public Interface IRecord{name}", "        Property Id As Integer",
                  "        Function Describe() As String", "    End Interface", "",
                  f"    Public Structure Point{name}", "        Public X As Integer", "        Public Y As Integer",
                  "        Public Function Length() As Double", "            Return Math.Sqrt(X * X + Y * Y)",
                  "        End Function", "    End Structure", "",
                  f"    Public Enum State{name}", "        Idle", "        Busy = 2", "        Stopped",
                  "    End Enum", "",
                  f"    Public Class {name}", f"        Implements IRecord{name}", "",
                  "        Private Const MaxItems As Integer = 100", "        Private _count As Integer", "",
                  f"        Public Property Id As Integer Implements IRecord{name}.Id", "",
                  f"        Public Function Describe() As String Implements IRecord{name}.Describe",
                  "            Return \"Record \" & Id.ToString()", "        End Function", ""]
        net_procedures(rng, lines, target - 3, 8, "class", name)
        lines += ["    End Class", "", "End Namespace"]
    return "\r\n".join(lines) + "\r\n"


def write_text(path, text, bom=True):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write((b"\xef\xbb\xbf" if bom else b"") + text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8"))


def designer_texts(lines):
    """A form and its generated designer part: about `lines` lines of the designer's own code."""
    per_control = 9
    count = max(1, (lines - 40) // (per_control + 2))
    kinds = ["Button", "TextBox", "Label", "CheckBox", "ComboBox"]
    names = [f"{kinds[i % len(kinds)]}{i + 1}" for i in range(count)]
    d = ["<Global.Microsoft.VisualBasic.CompilerServices.DesignerGenerated()> _",
         "Partial Class MainForm", "    Inherits System.Windows.Forms.Form", "",
         "    'Form overrides dispose to clean up the component list.",
         "    <System.Diagnostics.DebuggerNonUserCode()> _",
         "    Protected Overrides Sub Dispose(ByVal disposing As Boolean)", "        Try",
         "            If disposing AndAlso components IsNot Nothing Then", "                components.Dispose()",
         "            End If", "        Finally", "            MyBase.Dispose(disposing)", "        End Try",
         "    End Sub", "", "    'Required by the Windows Form Designer",
         "    Private components As System.ComponentModel.IContainer", "",
         "    'NOTE: The following procedure is required by the Windows Form Designer",
         "    'It can be modified using the Windows Form Designer.  ",
         "    'Do not modify it using the code editor.",
         "    <System.Diagnostics.DebuggerStepThrough()> _", "    Private Sub InitializeComponent()"]
    for i, name in enumerate(names):
        d.append(f"        Me.{name} = New System.Windows.Forms.{kinds[i % len(kinds)]}()")
    d.append("        Me.SuspendLayout()")
    for i, name in enumerate(names):
        d += ["        '", f"        '{name}", "        '",
              f"        Me.{name}.Location = New System.Drawing.Point({12 + (i % 20) * 90}, {12 + (i // 20) * 30})",
              f'        Me.{name}.Name = "{name}"',
              f"        Me.{name}.Size = New System.Drawing.Size(75, 23)",
              f"        Me.{name}.TabIndex = {i}",
              f'        Me.{name}.Text = "{name}"',
              f"        Me.Controls.Add(Me.{name})"]
    d += ["        '", "        'MainForm", "        '",
          "        Me.AutoScaleDimensions = New System.Drawing.SizeF(6.0!, 13.0!)",
          "        Me.AutoScaleMode = System.Windows.Forms.AutoScaleMode.Font",
          "        Me.ClientSize = New System.Drawing.Size(800, 600)", '        Me.Name = "MainForm"',
          '        Me.Text = "MainForm"', "        Me.ResumeLayout(False)", "", "    End Sub"]
    for i, name in enumerate(names):
        d.append(f"    Friend WithEvents {name} As System.Windows.Forms.{kinds[i % len(kinds)]}")
    d += ["End Class", ""]
    form = ["Public Class MainForm", "",
            "    Private Sub Button1_Click(ByVal sender As System.Object, ByVal e As System.EventArgs) Handles Button1.Click",
            "        Me.Close()", "    End Sub", "", "End Class", ""]
    return "\r\n".join(form), "\r\n".join(d)


def vbproj_text(guid, sources, designer=False):
    compile_items = "".join(f'    <Compile Include="{s}" />\n' for s in sources)
    if designer:
        compile_items += (
            '    <Compile Include="MainForm.vb">\n      <SubType>Form</SubType>\n    </Compile>\n'
            '    <Compile Include="MainForm.Designer.vb">\n      <DependentUpon>MainForm.vb</DependentUpon>\n'
            '    </Compile>\n')
    winforms = ('\n    <Reference Include="System.Drawing" />\n    <Reference Include="System.Windows.Forms" />'
                if designer else "")
    return f'''<?xml version="1.0" encoding="utf-8"?>
<Project ToolsVersion="4.0" DefaultTargets="Build" xmlns="http://schemas.microsoft.com/developer/msbuild/2003">
  <PropertyGroup>
    <Configuration Condition=" '$(Configuration)' == '' ">Debug</Configuration>
    <Platform Condition=" '$(Platform)' == '' ">x86</Platform>
    <ProductVersion>8.0.30703</ProductVersion>
    <SchemaVersion>2.0</SchemaVersion>
    <ProjectGuid>{{{guid}}}</ProjectGuid>
    <OutputType>Exe</OutputType>
    <StartupObject>Bench.Module1</StartupObject>
    <RootNamespace>Bench</RootNamespace>
    <AssemblyName>Bench</AssemblyName>
    <FileAlignment>512</FileAlignment>
    <MyType>Console</MyType>
    <TargetFrameworkVersion>v4.0</TargetFrameworkVersion>
    <TargetFrameworkProfile>Client</TargetFrameworkProfile>
  </PropertyGroup>
  <PropertyGroup Condition=" '$(Configuration)|$(Platform)' == 'Debug|x86' ">
    <PlatformTarget>x86</PlatformTarget>
    <DebugSymbols>true</DebugSymbols>
    <DebugType>full</DebugType>
    <DefineDebug>true</DefineDebug>
    <DefineTrace>true</DefineTrace>
    <OutputPath>bin\\Debug\\</OutputPath>
    <DocumentationFile>Bench.xml</DocumentationFile>
    <NoWarn>42016,41999,42017,42018,42019,42032,42036,42020,42021,42022</NoWarn>
  </PropertyGroup>
  <PropertyGroup Condition=" '$(Configuration)|$(Platform)' == 'Release|x86' ">
    <PlatformTarget>x86</PlatformTarget>
    <DebugType>pdbonly</DebugType>
    <DefineDebug>false</DefineDebug>
    <DefineTrace>true</DefineTrace>
    <Optimize>true</Optimize>
    <OutputPath>bin\\Release\\</OutputPath>
    <DocumentationFile>Bench.xml</DocumentationFile>
    <NoWarn>42016,41999,42017,42018,42019,42032,42036,42020,42021,42022</NoWarn>
  </PropertyGroup>
  <PropertyGroup>
    <OptionExplicit>On</OptionExplicit>
  </PropertyGroup>
  <PropertyGroup>
    <OptionCompare>Binary</OptionCompare>
  </PropertyGroup>
  <PropertyGroup>
    <OptionStrict>Off</OptionStrict>
  </PropertyGroup>
  <PropertyGroup>
    <OptionInfer>On</OptionInfer>
  </PropertyGroup>
  <ItemGroup>
    <Reference Include="System" />
    <Reference Include="System.Data" />
    <Reference Include="System.Deployment" />
    <Reference Include="System.Xml" />
    <Reference Include="System.Core" />{winforms}
    <Reference Include="System.Xml.Linq" />
    <Reference Include="System.Data.DataSetExtensions" />
  </ItemGroup>
  <ItemGroup>
    <Import Include="Microsoft.VisualBasic" />
    <Import Include="System" />
    <Import Include="System.Collections" />
    <Import Include="System.Collections.Generic" />
    <Import Include="System.Data" />
    <Import Include="System.Diagnostics" />
    <Import Include="System.Linq" />
    <Import Include="System.Xml.Linq" />
  </ItemGroup>
  <ItemGroup>
{compile_items}    <Compile Include="My Project\\AssemblyInfo.vb" />
    <Compile Include="My Project\\Application.Designer.vb">
      <AutoGen>True</AutoGen>
      <DependentUpon>Application.myapp</DependentUpon>
    </Compile>
  </ItemGroup>
  <ItemGroup>
    <None Include="My Project\\Application.myapp">
      <Generator>MyApplicationCodeGenerator</Generator>
      <LastGenOutput>Application.Designer.vb</LastGenOutput>
    </None>
  </ItemGroup>
  <Import Project="$(MSBuildToolsPath)\\Microsoft.VisualBasic.targets" />
  <!-- To modify your build process, add your task inside one of the targets below and uncomment it.
       Other similar extension points exist, see Microsoft.Common.targets.
  <Target Name="BeforeBuild">
  </Target>
  <Target Name="AfterBuild">
  </Target>
  -->
</Project>'''


ASSEMBLY_INFO = '''Imports System
Imports System.Reflection
Imports System.Runtime.InteropServices

' General Information about an assembly is controlled through the following
' set of attributes. Change these attribute values to modify the information
' associated with an assembly.

' Review the values of the assembly attributes

<Assembly: AssemblyTitle("Bench")>
<Assembly: AssemblyDescription("")>
<Assembly: AssemblyCompany("")>
<Assembly: AssemblyProduct("Bench")>
<Assembly: AssemblyCopyright("Copyright \u00a9  2011")>
<Assembly: AssemblyTrademark("")>

<Assembly: ComVisible(False)>

'The following GUID is for the ID of the typelib if this project is exposed to COM
<Assembly: Guid("{guid}")>

' Version information for an assembly consists of the following four values:
'
'      Major Version
'      Minor Version
'      Build Number
'      Revision
'
' You can specify all the values or you can default the Build and Revision Numbers
' by using the '*' as shown below:
' <Assembly: AssemblyVersion("1.0.*")>

<Assembly: AssemblyVersion("1.0.0.0")>
<Assembly: AssemblyFileVersion("1.0.0.0")>
'''

APPLICATION_DESIGNER = '''\'------------------------------------------------------------------------------
' <auto-generated>
'     This code was generated by a tool.
'     Runtime Version:4.0.30319.1
'
'     Changes to this file may cause incorrect behavior and will be lost if
'     the code is regenerated.
' </auto-generated>
\'------------------------------------------------------------------------------

Option Strict On
Option Explicit On

'''

APPLICATION_MYAPP = '''<?xml version="1.0" encoding="utf-8"?>
<MyApplicationData xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <MySubMain>false</MySubMain>
  <SingleInstance>false</SingleInstance>
  <ShutdownMode>0</ShutdownMode>
  <EnableVisualStyles>true</EnableVisualStyles>
  <AuthenticationMode>0</AuthenticationMode>
  <ApplicationType>2</ApplicationType>
  <SaveMySettingsOnExit>true</SaveMySettingsOnExit>
</MyApplicationData>'''


def write_vbnet(out, total, per_file, rng, designer_lines=0):
    files = max(1, total // per_file)
    sources = []
    written = 0
    for i in range(files):
        kind = "module" if i % 4 == 0 else ("class" if i % 4 < 3 else "namespace")
        name = "Module1" if i == 0 else {"module": "Helpers", "class": "Customer", "namespace": "Record"}[kind] + str(i + 1)
        text = net_file_text(name, kind, per_file, rng)
        written += text.count("\r\n")
        write_text(os.path.join(out, f"{name}.vb"), text)
        sources.append(f"{name}.vb")
    guid = str(uuid.UUID(int=rng.getrandbits(128), version=4)).upper()
    typelib = str(uuid.UUID(int=rng.getrandbits(128), version=4)).lower()
    my = os.path.join(out, "My Project")
    for name, text in (("AssemblyInfo.vb", ASSEMBLY_INFO.replace("{guid}", typelib)),
                       ("Application.Designer.vb", APPLICATION_DESIGNER)):
        write_text(os.path.join(my, name), text)
        written += text.count("\n")
    write_text(os.path.join(my, "Application.myapp"), APPLICATION_MYAPP)
    if designer_lines > 0:
        form, designer = designer_texts(designer_lines)
        write_text(os.path.join(out, "MainForm.vb"), form)
        write_text(os.path.join(out, "MainForm.Designer.vb"), designer)
        written += form.count("\r\n") + designer.count("\r\n")
        files += 2
    project = os.path.join(out, "Bench.vbproj")
    write_text(project, vbproj_text(guid, sources, designer_lines > 0))
    return project, files + 2, written


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("output", help="folder to write the project into (made when missing)")
    parser.add_argument("lines", nargs="?", type=int, default=1_000_000,
                        help="about how many lines to write (default 1,000,000)")
    parser.add_argument("--language", choices=("classic", "vbnet"), default="classic",
                        help="classic: a VB6 .vbp project (default); vbnet: a VB 2010 .vbproj project")
    parser.add_argument("--lines-per-file", type=int, default=2000, metavar="N",
                        help="about how many lines each source file gets (default 2000)")
    parser.add_argument("--chain", type=int, default=0, metavar="N",
                        help="classic: standard modules call one another in chains of N files")
    parser.add_argument("--designer-lines", type=int, default=0, metavar="N",
                        help="vbnet: add a form whose generated designer file has about N lines")
    parser.add_argument("--seed", type=int, default=1998, help="seed of the generator (default 1998)")
    args = parser.parse_args(argv)
    if args.lines < 1:
        parser.error("lines must be at least 1")
    if args.lines_per_file < 100:
        parser.error("--lines-per-file must be at least 100")
    rng = random.Random(args.seed)
    os.makedirs(args.output, exist_ok=True)
    if args.language == "vbnet":
        project, files, written = write_vbnet(args.output, args.lines, args.lines_per_file, rng, args.designer_lines)
    else:
        project, files, written = write_classic(args.output, args.lines, args.lines_per_file, rng, args.chain)
    print(f"{project}: {files} files, {written} lines")
    return 0


if __name__ == "__main__":
    sys.exit(main())
