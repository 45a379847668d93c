VERSION 5.00
Begin VB.Form frmMain 
   Caption         =   "Café"
   ClientHeight    =   3195
   ClientLeft      =   60
   ClientTop       =   345
   ClientWidth     =   4680
   LinkTopic       =   "Form1"
   ScaleHeight     =   3195
   ScaleWidth      =   4680
   StartUpPosition =   3  'Windows Default
   Begin VB.CommandButton cmdGo 
      Caption         =   "&Go"
      Height          =   495
      Left            =   1680
      TabIndex        =   0
      Top             =   1320
      Width           =   1215
   End
End
Attribute VB_Name = "frmMain"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
'! Auto-fix by Codrovan v10.3.02 on 01/15/2026
'! Form missing Icon
Option Explicit

Private Sub cmdGo_Click()
    Dim total As Long
    total = Twice(21)
    Call MsgBox("Total: " & CStr(total))
End Sub

Private Sub Form_Resize()
'! Implement this event

End Sub

