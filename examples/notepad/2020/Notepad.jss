; Scripts JAWS pour le Bloc-notes de Windows (Notepad), JAWS 2020 à 2023.
; Version 1.2 - la barre d'état est lue par son texte.

Include "hjconst.jsh"
Include "common.jsm"
Include "Notepad.jsm"

Const
	ID_STATUS_BAR = 1025

Void Function AutoStartEvent ()
SayMessage (OT_HELP, msgNotepadLoaded_L, msgNotepadLoaded_S)
EndFunction

Script SayCursorPosition ()
Var
	Handle hStatus
Let hStatus = FindDescendantWindow (GetAppMainWindow (GetFocus ()), ID_STATUS_BAR)
If ! hStatus Then
	SayFormattedMessage (OT_ERROR, msgNoStatusBar_L, msgNoStatusBar_S)
	Return
EndIf
SayString (GetWindowText (hStatus, Read_Everything))
EndScript
