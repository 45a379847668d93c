Attribute VB_Name = "Start"
'! Auto-fix by Codrovan v10.3.02 on 01/15/2026
Option Explicit

Sub Main()
    '! Object variable declared As New: counter
    Dim counter As New Counter
    counter.Bump
End Sub
