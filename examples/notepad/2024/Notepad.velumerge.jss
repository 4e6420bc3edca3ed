; Ajouts au Default.jss pour les scripts du Bloc-notes.
; Chaque ligne "merge_..." ci-dessous est fusionnée dans le Default.jss de l'utilisateur.
;merge_tag BlocNotesVeLu
;merge_addbegininclude Include "Notepad.jsm"
;merge_addendfunction KeyPressedEvent If GetActiveConfiguration () == "Notepad" Then
;merge_addendfunction KeyPressedEvent 	NotepadKeyPressed (nKey, strKeyName)
;merge_addendfunction KeyPressedEvent EndIf
;merge_addendscript SayAppVersion If GetActiveConfiguration () == "Notepad" Then
;merge_addendscript SayAppVersion 	SayString (msgNotepadAppName)
;merge_addendscript SayAppVersion EndIf

Void Function NotepadKeyPressed (Int nKey, String strKeyName)
; Annonce la fin du document quand Ctrl+Fin est tapé.
If strKeyName == "Control+End" Then
	SayString ("Fin du document")
EndIf
EndFunction
