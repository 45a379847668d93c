'HACK: Auto-fix by Codrovan v10.3.02 on 01/15/2026
'TODO: Inheritance limited
Public Class Legacy
    Public Function Answer() As Integer
    'TODO: Shared expected
        Return 42
    End Function
End Class
