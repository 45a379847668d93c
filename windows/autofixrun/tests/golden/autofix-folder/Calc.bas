Attribute VB_Name = "Calc"
'! Auto-fix by Codrovan v10.3.02 on 01/15/2026
'! Unused file
Option Explicit

Public Function Sum(ByVal a As Long, ByVal b As Long) As Long
'! Dead procedure (callers all dead)
    Sum = a + b
End Function

'+ Public Sub Report()
'+     Dim s
'+     s = Sum(1, 2): Debug.Print s
'+ End Sub
