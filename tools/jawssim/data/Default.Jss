; Script par défaut de la revue simulée de JAWS (jawssim).
; Ce fichier sert de modèle : les tests y fusionnent du code, puis l'en retirent.
; Écrit pour l'occasion ; aucun rapport avec un fichier livré avec un produit.

Include "hjconst.jsh" ; constantes partagées (cherchées dans le dossier partagé)

Globals
	int giNombreDeTouches, ; compteur des touches frappées
	string gsDerniereTouche

Const
	MSG_BIENVENUE = "Bienvenue ; JAWS simulé est prêt",
	MSG_LIGNE = "Ligne lue : ",
	TEMPS_ATTENTE = 5

/* Bloc de commentaire sur plusieurs lignes :
   Script Fantome () et EndScript ne comptent pas ici,
   pas plus que la fonction « à ignorer ». */

Function AutoStartEvent ()
	let giNombreDeTouches = 0
	let gsDerniereTouche = ""
	SayString (MSG_BIENVENUE) ; la chaîne contient un « ; » qui n'ouvre pas de commentaire
EndFunction

Void Function KeyPressedEvent (int nKey, string strKeyName, int nIsBrailleKey, int nIsScriptKey)
	let giNombreDeTouches = giNombreDeTouches + 1
	let gsDerniereTouche = strKeyName
	If nIsScriptKey then
		; touche de script : rien de plus à faire, mais on appelle la suite
		KeyPressedEvent (nKey, strKeyName, nIsBrailleKey, nIsScriptKey)
	EndIf
EndFunction

String Function NomDeLaFenetre (handle hWnd)
	var string sNom
	let sNom = GetWindowName (hWnd)
	If sNom == "" then
		Return "fenêtre sans nom ; inconnue"
	EndIf
	Return sNom
EndFunction

Int Function CompterLesTouches ()
	var int iTotal
	let iTotal = giNombreDeTouches
	Return iTotal
EndFunction

Script SayLine ()
	SayString (MSG_LIGNE)
	SayLine ()
EndScript

Script DireLaFenetre ()
	; annonce le nom de la fenêtre active, « ç » et « à » compris
	SayString (NomDeLaFenetre (GetFocus ()))
EndScript

Script DireLeCompteur ()
	SayInteger (CompterLesTouches ())
	If CompterLesTouches () > TEMPS_ATTENTE then
		SayString ("Beaucoup de touches ; bravo")
	EndIf
EndScript
