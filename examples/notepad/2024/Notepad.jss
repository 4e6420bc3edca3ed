; Scripts JAWS pour le Bloc-notes de Windows (Notepad), JAWS 2024 et suivants.
; Version 1.2 - lit la ligne, la position du curseur et la barre d'état à la demande.

Include "hjconst.jsh"
Include "hjglobal.jsh"
Include "common.jsm"
Include "Notepad.jsm"

Const
	ID_EDIT = 15,
	ID_STATUS_BAR = 1025

Globals
	Int giNotepadLastLine

Void Function AutoStartEvent ()
	Let giNotepadLastLine = 0
	If IsSameScript () Then
		Return
	EndIf
	SayMessage (OT_HELP, msgNotepadLoaded_L, msgNotepadLoaded_S)
EndFunction

String Function NotepadStatusText ()
Var
	Handle hStatus
Let hStatus = FindDescendantWindow (GetAppMainWindow (GetFocus ()), ID_STATUS_BAR)
If ! hStatus Then
	Return cscNull
EndIf
Return GetWindowText (hStatus, Read_Everything)
EndFunction

Script SayLine ()
If IsPCCursor () && GetControlID (GetFocus ()) == ID_EDIT Then
	Let giNotepadLastLine = GetCursorRow ()
EndIf
PerformScript SayLine ()
EndScript

Script SayCursorPosition ()
Var
	String sStatus
Let sStatus = NotepadStatusText ()
If sStatus == cscNull Then
	SayFormattedMessage (OT_ERROR, msgNoStatusBar_L, msgNoStatusBar_S)
	Return
EndIf
SayFormattedMessage (OT_USER_REQUESTED_INFORMATION, FormatString (msgCursorPosition, sStatus))
EndScript

Script ScriptFileName ()
ScriptAndAppNames (msgNotepadAppName)
EndScript
