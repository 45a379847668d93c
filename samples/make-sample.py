#!/usr/bin/env python3
"""Writes the sample VB6 project in samples/Sample/ byte for byte as the VB6 IDE saves one:
CR LF line ends, Windows-1252 text, and a form binary file (.frx) holding a picture and the
items of a list box. Run it again after changing a source below; it overwrites the files."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Sample")


def write_text(name, text):
    data = text.replace("\r\n", "\n").replace("\n", "\r\n").encode("cp1252")
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def bitmap(width=16, height=16):
    """A 24-bit BMP file: a blue tile with a yellow diagonal and a white border."""
    row_bytes = (width * 3 + 3) & ~3
    pixels = bytearray()
    for y in range(height):  # bottom row first
        row = bytearray()
        for x in range(width):
            if x in (0, width - 1) or y in (0, height - 1):
                b, g, r = 255, 255, 255
            elif x == y or x == y + 1:
                b, g, r = 0, 215, 255
            else:
                b, g, r = 160, 80, 0
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        pixels += row
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + bytes(pixels)


def picture_value(image):
    """A picture property: the value's length, then the picture stream ("lt", 0, 0, length, bytes)."""
    stream = b"lt\0\0" + struct.pack("<I", len(image)) + image
    return struct.pack("<I", len(stream)) + stream


def list_value(items):
    """The items of a List property: the item count (the second half of the 32-bit count is 0),
    then each item as a 16-bit length and its characters."""
    data = struct.pack("<HH", len(items), 0)
    for item in items:
        raw = item.encode("cp1252")
        data += struct.pack("<H", len(raw)) + raw
    return data


def main():
    os.makedirs(HERE, exist_ok=True)
    image = bitmap()
    frx = picture_value(image)
    list_offset = len(frx)
    frx += list_value(["Small", "Medium", "Large", "Größte"])
    with open(os.path.join(HERE, "frmMain.frx"), "wb") as f:
        f.write(frx)

    write_text("Sample.vbp", """Type=Exe
Form=frmMain.frm
Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#..\\..\\WINDOWS\\system32\\stdole2.tlb#OLE Automation
Module=modMain; modMain.bas
Class=clsCounter; clsCounter.cls
Startup="frmMain"
HelpFile=""
Title="Sample"
ExeName32="Sample.exe"
Command32=""
Name="Sample"
HelpContextID="0"
CompatibleMode="0"
MajorVer=1
MinorVer=0
RevisionVer=0
AutoIncrementVer=0
ServerSupportFiles=0
VersionCompanyName="Codrovan"
CompilationType=0
OptimizationType=0
FavorPentiumPro(tm)=0
CodeViewDebugInfo=0
NoAliasing=0
BoundsCheck=0
OverflowCheck=0
FlPointCheck=0
FDIVCheck=0
UnroundedFP=0
StartMode=0
Unattended=0
Retained=0
ThreadPerObject=0
MaxNumberOfThreads=1

[MS Transaction Server]
AutoRefresh=1
""")

    write_text("frmMain.frm", """VERSION 5.00
Begin VB.Form frmMain 
   BorderStyle     =   3  'Fixed Dialog
   Caption         =   "Sample"
   ClientHeight    =   3195
   ClientLeft      =   45
   ClientTop       =   330
   ClientWidth     =   4680
   LinkTopic       =   "Form1"
   MaxButton       =   0   'False
   MinButton       =   0   'False
   ScaleHeight     =   3195
   ScaleWidth      =   4680
   ShowInTaskbar   =   0   'False
   StartUpPosition =   3  'Windows Default
   Begin VB.ListBox lstSizes 
      Height          =   1035
      Left            =   240
      List            =   "frmMain.frx":%(list)04X
      TabIndex        =   2
      Top             =   1080
      Width           =   2655
   End
   Begin VB.PictureBox picLogo 
      AutoSize        =   -1  'True
      Height          =   300
      Left            =   4080
      Picture         =   "frmMain.frx":0000
      ScaleHeight     =   240
      ScaleWidth      =   240
      TabIndex        =   4
      Top             =   240
      Width           =   300
   End
   Begin VB.TextBox txtSize 
      Height          =   285
      Left            =   240
      TabIndex        =   0
      Text            =   "10"
      Top             =   600
      Width           =   1215
   End
   Begin VB.CommandButton cmdClose 
      Cancel          =   -1  'True
      Caption         =   "&Close"
      Height          =   375
      Left            =   3360
      TabIndex        =   3
      Top             =   2640
      Width           =   1095
   End
   Begin VB.CommandButton cmdCompute 
      Caption         =   "C&ompute"
      Default         =   -1  'True
      Height          =   375
      Left            =   2160
      TabIndex        =   1
      Top             =   2640
      Width           =   1095
   End
   Begin VB.Label lblResult 
      Caption         =   "Result:"
      Height          =   255
      Left            =   240
      TabIndex        =   5
      Top             =   2280
      Width           =   4215
   End
   Begin VB.Label lblSize 
      Caption         =   "&Größe:"
      Height          =   255
      Left            =   240
      TabIndex        =   6
      Top             =   240
      Width           =   1215
   End
End
Attribute VB_Name = "frmMain"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit

Private WithEvents mCounter As clsCounter
Attribute mCounter.VB_VarHelpID = -1

Private Sub Form_Load()
    Set mCounter = New clsCounter
    Me.Caption = APP_TITLE
    lstSizes.ListIndex = 0
End Sub

Private Sub cmdCompute_Click()
    Dim Größe As Long
    Größe = Val(txtSize.Text)
    If Größe > MAX_SIZE Then
        MsgBox "The size is too large.", vbExclamation, APP_TITLE
        txtSize.SetFocus
        Exit Sub
    End If
    mCounter.Increment
    lblResult.Caption = "Result: " & SizeName(Größe)
End Sub

Private Sub cmdClose_Click()
    Unload Me
End Sub

Private Sub lstSizes_Click()
    txtSize.Text = CStr(10 ^ lstSizes.ListIndex)
End Sub

Private Sub mCounter_Changed(ByVal NewValue As Long)
    Me.Caption = APP_TITLE & " (" & NewValue & ")"
End Sub

Private Sub Form_Unload(Cancel As Integer)
    Set mCounter = Nothing
End Sub
""" % {"list": list_offset})

    write_text("modMain.bas", """Attribute VB_Name = "modMain"
Option Explicit

Public Const APP_TITLE As String = "Sample"
Public Const MAX_SIZE As Long = 1000

Public Declare Function GetTickCount Lib "kernel32" () As Long
Private Declare Sub Sleep Lib "kernel32" (ByVal dwMilliseconds As Long)

' Names a size for the result label.
Public Function SizeName(ByVal Size As Long) As String
    Select Case Size
    Case Is < 0
        SizeName = "negative"
    Case 0
        SizeName = "none"
    Case 1 To 9
        SizeName = "small"
    Case 10 To 99
        SizeName = "medium"
    Case Else
        SizeName = "large"
    End Select
End Function

Public Sub Pause(ByVal Milliseconds As Long)
    Dim Started As Long
    Started = GetTickCount()
    Do While GetTickCount() - Started < Milliseconds
        DoEvents
        Sleep 10
    Loop
End Sub
""")

    write_text("clsCounter.cls", """VERSION 1.0 CLASS
BEGIN
  MultiUse = -1  'True
  Persistable = 0  'NotPersistable
  DataBindingBehavior = 0  'vbNone
  DataSourceBehavior  = 0  'vbNone
  MTSTransactionMode  = 0  'NotAnMTSObject
END
Attribute VB_Name = "clsCounter"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = True
Attribute VB_PredeclaredId = False
Attribute VB_Exposed = False
Option Explicit

Private mCount As Long
Private mStep As Long

Public Event Changed(ByVal NewValue As Long)

Private Sub Class_Initialize()
    mStep = 1
End Sub

Public Property Get Count() As Long
    Count = mCount
End Property

Public Property Let Count(ByVal Value As Long)
    If Value < 0 Then Err.Raise 380, "clsCounter.Count", "Invalid property value"
    mCount = Value
    RaiseEvent Changed(mCount)
End Property

Public Sub Increment()
    Count = mCount + mStep
End Sub
""")


if __name__ == "__main__":
    main()
