VERSION 5.00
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
      List            =   "frmMain.frx":0342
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
