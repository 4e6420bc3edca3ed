; Ajouts au Default.jss pour les scripts du Bloc-notes (JAWS 2020).
;merge_tag BlocNotesVeLu
;merge_addendfunction KeyPressedEvent If GetActiveConfiguration () == "Notepad" Then
;merge_addendfunction KeyPressedEvent 	NotepadKeyPressed (nKey, strKeyName)
;merge_addendfunction KeyPressedEvent EndIf

Void Function NotepadKeyPressed (Int nKey, String strKeyName)
If strKeyName == "Control+End" Then
	SayString ("Fin du document")
EndIf
EndFunction
