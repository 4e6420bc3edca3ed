; Messages des scripts du Bloc-notes (JAWS 2024).

Const
	msgNotepadAppName = "Bloc-notes"

Messages
@msgNotepadLoaded_L
Scripts du Bloc-notes chargés. Insert+Ctrl+L donne la position du curseur.
@@
@msgNotepadLoaded_S
Bloc-notes prêt.
@@
@msgNoStatusBar_L
La barre d'état est masquée. Affichez-la par le menu Affichage, Barre d'état.
@@
@msgNoStatusBar_S
Pas de barre d'état.
@@
@msgCursorPosition
Position : %1
@@
EndMessages
