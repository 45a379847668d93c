Public Module Shared1
    Public Function Greeting() As String
        Return "Hello"
    End Function
End Module
