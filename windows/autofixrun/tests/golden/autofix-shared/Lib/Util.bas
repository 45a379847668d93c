Attribute VB_Name = "Util"
'! Auto-fix by Codrovan v10.3.02 on 01/15/2026
Option Explicit

' Helpers shared by several projects; the comment keeps its é.
Public Function Twice(ByVal n As Long) As Long
    Twice = n * 2
End Function

'+ Private Sub Unused()
#If DEBUGGING Then
'+     Debug.Print "never"
#End If
'+ End Sub
