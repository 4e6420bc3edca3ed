; Variables globales communes de JAWS simulé (jawssim).
; Incluses par les scripts des applications : le compilateur les trouve dans le dossier partagé.

Globals
	int giVerbosite, ; niveau de détail des annonces
	string gsDerniereApplication
