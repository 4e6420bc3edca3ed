; Outils de mise au point des scripts du Bloc-notes : réservés à l'auteur.
; Ce fichier n'est installé qu'avec le mot de passe du paquet.

Include "hjconst.jsh"

Script NotepadDebugWindow ()
Var
	Handle hWnd
Let hWnd = GetFocus ()
SayString ("Classe : " + GetWindowClass (hWnd))
SayString ("Identifiant : " + IntToString (GetControlID (hWnd)))
SayString ("Sous-type : " + IntToString (GetWindowSubTypeCode (hWnd)))
EndScript
