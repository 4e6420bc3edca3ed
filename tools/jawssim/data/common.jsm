; Messages communs de JAWS simulé (jawssim), inclus par les scripts des applications.

Const
	cscNull = "",
	cscSpace = " "

Messages
@msgPret
Prêt.
@@
EndMessages
