'HACK: Auto-fix by Codrovan v10.3.02 on 01/15/2026
Module Program
    Sub Main()
        Dim text = Shared1.Greeting()
        Console.WriteLine(text)
    End Sub

'+     Private Sub Unused()
'+         Console.WriteLine("never")
'+     End Sub
End Module
