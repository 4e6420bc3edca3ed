; Constantes communes de JAWS simulé (jawssim).
; Incluses par Default.Jss : le compilateur les trouve dans le dossier partagé.

Const
	TRUE = 1,
	FALSE = 0,
	cScBufferNewLine = "\n",
	WT_EDIT = 8,
	WT_BUTTON = 2 ; type de fenêtre « bouton »
