Attribute VB_Name = "modMain"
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
