; Messages des scripts du Bloc-notes (JAWS 2020).

Messages
@msgNotepadLoaded_L
Scripts du Bloc-notes chargés.
@@
@msgNotepadLoaded_S
Bloc-notes prêt.
@@
@msgNoStatusBar_L
La barre d'état est masquée : menu Affichage, Barre d'état.
@@
@msgNoStatusBar_S
Pas de barre d'état.
@@
EndMessages
