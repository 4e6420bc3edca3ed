/*
 * Keeps every user-facing text of the program in one constant table, kRows, which gives each Text
 * key a French and an English string, and answers lookups from it. ChooseLanguage decides which of
 * the two columns to use, TextOf returns one key's string in that language, and FillPlaceholders
 * puts caller values in place of the %1 to %9 markers those strings carry. RowsComplete checks the
 * table's order and contents while compiling, and that check is what lets TextOf index the array
 * by the key's numeric value instead of searching. The table is constexpr, so every lookup reads
 * shared constant data and the functions keep no state of their own.
 */
#include "core/texts.h"

#include <array>

namespace velu::core {
namespace {

// One table entry: a key and its two translations. Rows are written in brace form in the order
// key, French, English. Swapping the last two members would silently swap the languages of every
// row instead of failing to compile, because both have the same type.
struct Row {
  // The key must sit at the array index equal to its numeric value, or RowsComplete stops the
  // build. A new Text value therefore needs its row inserted at the matching position, not
  // appended at the end, unless it is also the last enumerator.
  Text key;
  // Views of string literals, which have static storage duration, so the views TextOf hands out
  // stay valid for the whole run and callers may keep them without copying. Adjacent literals
  // inside one row, as in the long help texts, are joined by the compiler into a single literal,
  // so each language still has exactly one string per key.
  std::string_view french;
  // Same rules as the French column. RowsComplete also requires it to be non-empty and to use the
  // same placeholders, so a caller can fill either language with one list of values.
  std::string_view english;
};

// clang-format off
constexpr std::array<Row, kTextCount> kRows = {{
    {Text::WindowTitle,
     "VeLu pour %1",
     "VeLu for %1"},
    {Text::WindowTitleHelp,
     "VeLu - Aide ",
     "VeLu - Help"},
    {Text::WindowTitleViewer,
     "VeLu - Visualisation de fichier",
     "VeLu - File viewer"},
    {Text::WindowTitleLog,
     "VeLu - Log",
     "VeLu - Log"},
    {Text::StatusText,
     "VeLu",
     "VeLu"},
    {Text::ButtonNext,
     "&Suivant",
     "&Next"},
    {Text::ButtonBack,
     "&Précédent",
     "&Back"},
    {Text::ButtonHelp,
     "Aide",
     "Help"},
    {Text::ButtonCancel,
     "Annuler",
     "Cancel"},
    {Text::ButtonClose,
     "Fermer",
     "Close"},
    {Text::ButtonActionInitial,
     "Installer",
     "Install"},
    {Text::ActionButtonInstall,
     "Installer",
     "Install"},
    {Text::ActionButtonCopy,
     "Copier",
     "Copy"},
    {Text::ActionButtonRemove,
     "Retirer",
     "Remove"},
    {Text::LabelScript,
     "Script ",
     "Scripts "},
    {Text::LabelAuthor,
     "Auteur ",
     "Author "},
    {Text::LabelContact,
     "Contact ",
     "Contact "},
    {Text::LabelRecommended,
     "Recommandé ",
     "Recommended "},
    {Text::ButtonAuthorSite,
     "Site de l'auteur",
     "Author's website"},
    {Text::ButtonApplicationSite,
     "Site de l'application",
     "Application's website"},
    {Text::ButtonVersionCheck,
     "Vérifier si il existe une nouvelle version",
     "Check for a newer version"},
    {Text::WelcomeHeading,
     "Bienvenue dans l'assistant d'installation de scripts pour la revue d'écran JAWS !\n",
     "Welcome to the installation wizard for JAWS screen reader scripts.\n"},
    {Text::WelcomeGuide,
     "Cet assistant va vous guider durant l'installation des scripts",
     "This wizard will guide you through installing the scripts"},
    {Text::WelcomeScriptVersion,
     ", version %1",
     ", version %1"},
    {Text::WelcomeCertifiedBy,
     ", certifiés par %1,",
     ", certified by %1,"},
    {Text::WelcomeBy,
     ", de %1,",
     ", by %1,"},
    {Text::WelcomeApplication,
     " permétant l'amélioration de l'accéssibilité de l'application %1",
     " which make %1 more accessible"},
    {Text::WelcomeApplicationVersion,
     " version %1",
     " version %1"},
    {Text::WelcomeEnd,
     ".",
     "."},
    {Text::WelcomeRecommended,
     " Recommandé%1.",
     " Recommended%1."},
    {Text::RecommendedForJaws,
     " pour Jaws %1",
     " for JAWS %1"},
    {Text::RecommendedWith,
     " avec %1",
     " with %1"},
    {Text::WelcomeComments,
     "\nCommentaires : %1",
     "\nComments: %1"},
    {Text::ScriptFieldText,
     "%1 pour %2 %3",
     "%1 for %2 %3"},
    {Text::ActionPrompt,
     "Sélectioner une action à réaliser : ",
     "Choose an action:"},
    {Text::RestartCheckBox,
     "Redémarer Jaws en fin d'opération",
     "Restart JAWS when finished"},
    {Text::ActionInstall,
     "Installer les fichiers",
     "Install the files"},
    {Text::ActionInstallAfterBackup,
     "Installer les fichiers après la sauvegarde des anciens scrips",
     "Install the files after backing up the old scripts"},
    {Text::ActionCopy,
     "Copier les fichiers dans un dossier",
     "Copy the files to a folder"},
    {Text::ActionRemove,
     "Retirer l'association du Default.JSS",
     "Remove the package's code from Default.JSS"},
    {Text::SharedFoldersCheckBox,
     "Ajouter les dossier des \"paramètres partagés\" à la liste",
     "Add the shared settings folders to the list"},
    {Text::DestinationPromptCopy,
     "Sélectionner le dossier pour la copie : ",
     "Choose where to copy the files:"},
    {Text::DestinationPromptInstall,
     "Sélectionner le dossier d'installation : ",
     "Choose where to install the files:"},
    {Text::DestinationPromptRemove,
     "Sélectionner le dossier d'où doit être retirer l'association : ",
     "Choose where to remove the package's code from:"},
    {Text::LanguageLabel,
     "Sélectionner la langue de jaws",
     "Choose the JAWS language:"},
    {Text::FolderLabel,
     "Choix du dossier : ",
     "Folder:"},
    {Text::FolderChooserTitle,
     "Choix du dossier : ",
     "Choose a folder"},
    {Text::BrowseButton,
     "Parcourir",
     "Browse..."},
    {Text::InstallationUserSettings,
     "Mes paramètres de jaws %1",
     "My JAWS %1 settings"},
    {Text::InstallationSharedSettings,
     "Paramètres partagés de jaws %1",
     "Shared JAWS %1 settings"},
    {Text::InstallationRunning,
     " en fonctionnement",
     " (running)"},
    {Text::ChosenFolderName,
     "Choix d'un dossier",
     "A folder of your choice"},
    {Text::LanguageFrench,
     "Français",
     "French"},
    {Text::LanguageAmerican,
     "Américain",
     "American English"},
    {Text::GroupExplanation,
     "Des différences de comportements et de fonctionnalitées obligent parfois l'auteur à concevoir des groupes de scripts spécifiques à des versions de JAWS.\nSi aucune version de groupe de script ne correspondent à la version de votre logiciel JAWS, vous pouvez essayé de sélectionner celle imédiatement inférieure.",
     "Because JAWS versions differ in behaviour and features, the author sometimes has to make separate script groups for particular JAWS versions.\nIf no group matches your version of JAWS, try the one made for the next lower version."},
    {Text::GroupPrompt,
     "Sélectionner un groupe de fichier script pour :",
     "Choose the script group for:"},
    {Text::GroupRow,
     "Jaws %1",
     "JAWS %1"},
    {Text::ContextMenuButton,
     "Afficher menu contextuel",
     "Show context menu"},
    {Text::FileListHeadingInitial,
     "Liste des fichiers à installer",
     "Files to install"},
    {Text::FileListHeadingDefault,
     "Fichiers a traiter",
     "Files to process"},
    {Text::FileListHeadingCopy,
     "Groupe de fichiers scripts, de Jaws %1, à copier",
     "Script files for JAWS %1, to copy"},
    {Text::FileListHeadingInstall,
     "Groupe de fichiers scripts, de Jaws %1, à installer",
     "Script files for JAWS %1, to install"},
    {Text::FileListHeadingRemove,
     "Groupe de fichiers scripts, de Jaws %1, pour retirer l'association avec le Default.JSS",
     "Script files for JAWS %1 whose code is to be removed from Default.JSS"},
    {Text::FileListColumn,
     "Résumé",
     "File"},
    {Text::AliasLabel,
     "Alias ",
     "Aliases "},
    {Text::RowOptional,
     ", optionnel",
     ", optional"},
    {Text::RowNotCompiled,
     ", Ne pas compiler",
     ", not compiled"},
    {Text::RowCompileOrder,
     ", A compiler en %1",
     ", compiled %1"},
    {Text::RowNotMerged,
     ", Ne pas autoriser l'association avec le Default.JSS",
     ", not merged into Default.JSS"},
    {Text::RowMergeAndCompile,
     ", Autoriser l'association avec le Default.JSS et compiler en %1",
     ", merged into Default.JSS and compiled %1"},
    {Text::RowFolder,
     ", dans %1",
     ", in %1"},
    {Text::OrdinalFirst,
     "premier",
     "first"},
    {Text::OrdinalNumberSt,
     "%1ème",
     "%1st"},
    {Text::OrdinalNumberNd,
     "%1ème",
     "%1nd"},
    {Text::OrdinalNumberRd,
     "%1ème",
     "%1rd"},
    {Text::OrdinalNumberTh,
     "%1ème",
     "%1th"},
    {Text::LanguageNote,
     ", langue %1",
     ", language %1"},
    {Text::MenuView,
     "Visualiser",
     "&View"},
    {Text::MenuDoNotCompile,
     "Ne pas compiler",
     "Do not &compile"},
    {Text::MenuCompile,
     "A compiler",
     "&Compile"},
    {Text::MenuDoNotMerge,
     "Ne pas autoriser l'association avec le Default.JSS",
     "Do not &merge into Default.JSS"},
    {Text::MenuMerge,
     "Autoriser l'association avec le Default.JSS",
     "&Merge into Default.JSS"},
    {Text::ViewerCaptionHelp,
     "Source",
     "Source"},
    {Text::ViewerNameHelp,
     "Aide logicielle",
     "VeLu help"},
    {Text::ViewerCaptionFile,
     "Fichier interne :",
     "Package file:"},
    {Text::TitleInfo,
     "Info",
     "Information"},
    {Text::TitleError,
     "Erreur",
     "Error"},
    {Text::TitleWarning,
     "Attention",
     "Warning"},
    {Text::TitleInfoVeLu,
     "Info VeLu",
     "VeLu - Information"},
    {Text::CloseScriptManager,
     "Veuillez fermer le gestionnaire de script !",
     "Please close the JAWS Script Manager first."},
    {Text::PackageInvalid,
     "Les données du fichier d'installation sont érronées !",
     "The data in this setup file is damaged or incomplete."},
    {Text::OutOfMemory,
     "Espace mémoire insuffisant !",
     "There is not enough memory."},
    {Text::SharedSettingsWarning,
     "Vous avez selectionné un dossier de paramètres partagés.\nLes modifications vont affecter les fonctionnalités \n de tous les utilisateurs de cet ordinateur !",
     "You have chosen a shared settings folder.\nThe changes will affect every user of this computer."},
    {Text::ViewerFileError,
     "Impossible d'accéder au fichier !",
     "The file could not be read from the package."},
    {Text::AliasRefused,
     "L'alias \"%1\" contient %2 qui n'est pas autorisé !\nUn alias ne peut contenir ni crochet, ni signe égal, ni caractère de contrôle.",
     "The alias \"%1\" contains %2, which is not allowed.\nAn alias cannot contain a bracket, an equals sign or a control character."},
    {Text::AliasControlCharacter,
     "un caractère de contrôle",
     "a control character"},
    {Text::AliasCharacter,
     "le caractère \"%1\"",
     "the character \"%1\""},
    {Text::PasswordWrong,
     "Le mot de passe est Incorrect !",
     "The password is incorrect."},
    {Text::SensitiveFunctionWarning,
     "Detection de l'utilisation de fonction sensible à la sécurité.\nEtes-vous sur de l'intégrité de ces scripts ?",
     "These scripts add code to a security-sensitive JAWS function.\nMake sure you trust these scripts before you go on."},
    {Text::RestartQuestion,
     "L'auteur conseille de recharger Jaws pour que les modifications soient prises en compte.\nVoulez-vous redémarer Jaws %1 ?",
     "The author recommends restarting JAWS so that the changes take effect.\nDo you want to restart JAWS %1 now?"},
    {Text::ChangesAtNextStartBox,
     "Les modifications seront prises en compte au prochain lancement de JAWS !",
     "The changes will take effect the next time JAWS starts."},
    {Text::PasswordTitle,
     "Protection des fichiers",
     "Protected files"},
    {Text::PasswordPrompt,
     "Saisissez le mot de passe",
     "Enter the password:"},
    {Text::DialogOk,
     "OK",
     "OK"},
    {Text::DialogCancel,
     "Annuler",
     "Cancel"},
    {Text::ProgressHeading,
     "Déroulement des opérations : ",
     "Progress:"},
    {Text::SummaryHeading,
     "* Déscription du groupe de fichiers scripts :",
     "* About the script group:"},
    {Text::SummaryApplication,
     " Pour l'application : %1 %2",
     " For the application: %1 %2"},
    {Text::SummaryVersion,
     " Version : %1",
     " Version: %1"},
    {Text::SummaryAuthor,
     " Auteur  :",
     " Author:"},
    {Text::SummaryAuthorCertified,
     " Auteur officiel :",
     " Official author:"},
    {Text::SummaryGroup,
     " Fonctionnant avec Jaws %1",
     " Works with JAWS %1"},
    {Text::SummaryDestination,
     "* Dossier de destination : ",
     "* Destination folder:"},
    {Text::RunStart,
     "*** Début des opérations ",
     "*** Start of the operations"},
    {Text::ProgressInstallSection,
     "* Installer les fichiers",
     "* Installing the files"},
    {Text::ProgressInstallAfterBackupSection,
     "* Installer les fichiers après la sauvegarde des anciens scrips",
     "* Installing the files after backing up the old scripts"},
    {Text::ProgressCopySection,
     "* Copier les fichiers dans un dossier",
     "* Copying the files to a folder"},
    {Text::ProgressFileItem,
     "- Fichier %1",
     "- File %1"},
    {Text::ProgressInstalled,
     " Installé avec succés !",
     " Installed successfully."},
    {Text::ProgressInstallError,
     "! Erreur durant l'installation fichier",
     "! The file could not be installed"},
    {Text::ProgressFolderUnreachable,
     " Dossier de destination inaccéssible !\r\n%1",
     " The destination folder cannot be created or reached:\r\n%1"},
    {Text::ProgressBackupFolderUnreachable,
     "! Le dossier de sauvegarde est inaccéssible\n",
     "! The backup folder cannot be reached\n"},
    {Text::ProgressBackupFailed,
     "! La sauvegarde a échouée\n",
     "! The backup failed\n"},
    {Text::ProgressNotSelectedInstall,
     " Non séléctionné !",
     " Not selected."},
    {Text::ProgressNotSelectedCopy,
     " Non sélectionné !",
     " Not selected."},
    {Text::ProgressCopied,
     " Copié avec succés !",
     " Copied successfully."},
    {Text::ProgressCopyError,
     "! Erreur durant la copie du fichier",
     "! The file could not be copied"},
    {Text::ProgressInternalError,
     "! Erreur sythème",
     "! Internal error"},
    {Text::ProgressDefaultJssCleanSection,
     "* Nettoyage du Default.Jss",
     "* Removing the package's code from Default.Jss"},
    {Text::ProgressDefaultJssUpdateSection,
     "* Mise à jour du Default.Jss",
     "* Updating Default.Jss"},
    {Text::ProgressDefaultJssItem,
     "- Fichier Default.Jss",
     "- File Default.Jss"},
    {Text::ProgressDefaultJssUnreachable,
     "! Fichier est inaccéssible",
     "! The file cannot be reached"},
    {Text::ProgressLoadError,
     "! Erreur durant le chargement",
     "! The file could not be loaded"},
    {Text::ProgressDefaultJssLoaded,
     " Fichier chargeé !",
     " File loaded."},
    {Text::ProgressMergeFileItem,
     "- Fichier de mise à jour %1",
     "- Merge file %1"},
    {Text::ProgressMergeFileLeftOut,
     " Fichier désélectionné par l'utilisateur",
     " Left out by the user"},
    {Text::ProgressMergeFileUnreachable,
     "! Fichier inaccéssible",
     "! The file cannot be reached"},
    {Text::ProgressMergeFileLoaded,
     " Fichier chargé !",
     " File loaded."},
    {Text::ProgressCleanDone,
     " Nettoyage effectuée !",
     " Code removed."},
    {Text::ProgressUpdateDone,
     " Mise à jour effectuée !",
     " Code merged."},
    {Text::ConflictScript,
     "Le script \"%1\" est déja utilisé par %2\n",
     "The script \"%1\" is already replaced by %2\n"},
    {Text::ConflictFunction,
     "La fonction \"%1\" est déja utilisé par %2\n",
     "The function \"%1\" is already replaced by %2\n"},
    {Text::ProgressSaveDefaultJss,
     "- Enregistrement du Default.Jss",
     "- Saving Default.Jss"},
    {Text::ProgressSaveError,
     "! Erreur durant l'enregistrement",
     "! The file could not be saved"},
    {Text::ProgressSaved,
     " Fichier enregistré !",
     " File saved."},
    {Text::ProgressCompileSection,
     "* Compilation de fichier JSS",
     "* Compiling the scripts"},
    {Text::ProgressScriptItem,
     "- Script %1",
     "- Script %1"},
    {Text::ProgressCompileLeftOut,
     " Désélectionnée par l'utilisateur",
     " Left out by the user"},
    {Text::ProgressCompileFileUnreachable,
     "! Le fichier est inaccéssible",
     "! The file cannot be reached"},
    {Text::ProgressCompiled,
     " Compilation effectuée avec succés !",
     " Compiled successfully."},
    {Text::ProgressCompileFailed,
     "! La compilation a échouée",
     "! The compilation failed"},
    {Text::ProgressAliasSection,
     "* Mise à jour des alias du ConfigNames.Ini",
     "* Updating the aliases in ConfigNames.Ini"},
    {Text::ProgressAliasForbidden,
     "! L'alias \"%1\" contient un caractère interdit",
     "! The alias \"%1\" contains a character that is not allowed"},
    {Text::ProgressConfigNamesMissing,
     "! Le fichier ConfigNames.Ini est introuvable",
     "! ConfigNames.Ini cannot be found"},
    {Text::ProgressConfigNamesOpenError,
     "! Le fichier ConfigNames.Ini ne peut être ouvert !",
     "! ConfigNames.Ini cannot be opened"},
    {Text::ProgressConfigNamesWriteError,
     "! Erreur durant l'écriture du fichier ConfigNames.Ini",
     "! ConfigNames.Ini could not be written"},
    {Text::ProgressSensitiveItem,
     "- Adaptation de fonctions sensible à la sécurité par %1",
     "- Security-sensitive function extended by %1"},
    {Text::ProgressChangesAtNextStart,
     "Les modifications seront actives aus prochain lancement de JAWS %1",
     "The changes will take effect the next time JAWS %1 starts."},
    {Text::ProgressChangesAtNextStartNoVersion,
     "Les modifications seront actives aus prochain lancement de JAWS ",
     "The changes will take effect the next time JAWS starts."},
    {Text::ProgressRestartDeclined,
     " Rechargement annulé par l'utilisateur !",
     " JAWS was not restarted, as you chose."},
    {Text::ProgressRestartSection,
     "* Relancement de JAWS",
     "* Restarting JAWS"},
    {Text::ProgressRestartItem,
     "* ReStart Jaws ",
     "- Closing JAWS and starting it again"},
    {Text::ProgressRestartDone,
     " Relance de JAWS effectuée !",
     " JAWS restarted."},
    {Text::ProgressRestartFailed,
     " Erreur durant la relance de JAWS !",
     " JAWS could not be restarted."},
    {Text::ErrorItemCopy,
     "- Erreur durant la copie des fichiers !\n",
     "- The files could not be copied.\n"},
    {Text::ErrorItemInstall,
     "- Erreur durant l'installation des fichiers !\n",
     "- The files could not be installed.\n"},
    {Text::ErrorItemMerge,
     "- Ereur durant la mise à jour du Default.JSS !\n",
     "- Default.JSS could not be updated.\n"},
    {Text::ErrorItemCompile,
     "- Erreur durant la compilation des scripts !\n",
     "- The scripts could not be compiled.\n"},
    {Text::ErrorItemAliases,
     "- Erreur durant la mise à jour des alias dans le fichier ConfigName.ini !\n",
     "- The aliases could not be updated in ConfigNames.ini.\n"},
    {Text::ErrorItemRestart,
     "- Erreur durant le rechargement des scripts par JAWS !\n",
     "- JAWS could not reload the scripts.\n"},
    {Text::ErrorItemUnmerge,
     "- Erreur durant le retrait des commande d'adaptation du fichier Default.JSS !\n",
     "- The package's code could not be removed from Default.JSS.\n"},
    {Text::ErrorItemRemoveAliases,
     "- Erreur durant le retrait des alias du fichier ConfiName.ini!\n",
     "- The aliases could not be removed from ConfigNames.ini.\n"},
    {Text::SuccessBox,
     "Toutes les opérations ont été éffectué avec succés !",
     "All the operations were completed successfully."},
    {Text::SuccessLine,
     "Toutes les opérations se sont terminées avec succés ! ",
     "All the operations were completed successfully."},
    {Text::ErrorsBox,
     "Des erreurs se sont produites : \n%1Les scripts risquent de ne pas fonctionner correctement.",
     "Errors occurred:\n%1The scripts may not work correctly."},
    {Text::ErrorsLine,
     "Des erreurs se sont produites durant les opérations !",
     "Errors occurred during the operations."},
    {Text::VersionFileUnreachable,
     "Impossible d'accéder au fichier, de version, distant !",
     "The version file could not be downloaded from the website."},
    {Text::VersionAvailable,
     "Nouvelle version disponible ! Voulez-vous la télécharger ?\n%1",
     "A new version is available. Do you want to download it?\n%1"},
    {Text::VersionNone,
     "Pas de nouvelle version détectée ! ",
     "No newer version was found."},
    {Text::FatalMainWindow,
     "Impossible de créer la fenêtre principale !",
     "The main window could not be created."},
    {Text::FatalChildWindow,
     "Impossible de créer une fenêtre fille !",
     "A child window could not be created."},
    {Text::FatalMenuList,
     "Impossible d'initialiser las liste du menu !",
     "The menu list could not be set up."},
    {Text::FatalPopupMenu,
     "Impossible de créer le pop-up menu !",
     "The context menu could not be created."},
    {Text::FatalNotifyIcon,
     "Impossible de créer l'icone de notification !",
     "The notification icon could not be created."},
    {Text::FatalControlList,
     "Impossible d'initialiser la liste des gadgets !",
     "The list of controls could not be set up."},
    {Text::FatalControl,
     "Impossible de créer le gadget !",
     "A control could not be created."},
    {Text::FatalStatusBar,
     "Impossible d'initialiser la barre d'état !",
     "The status bar could not be set up."},
    {Text::FatalOther,
     "Une erreur fatale est survenue !",
     "A fatal error occurred."},
    {Text::FatalSuffix,
     "\r\nLe programme doit être arrêté ...",
     "\r\nThe program has to close."},
    {Text::AccessibleNameLog,
     "Log",
     "Log"},
    {Text::AccessibleNameHelp,
     "Aide",
     "Help"},
    {Text::HelpWelcome,
     "Ce programme installe sur votre ordinateur des scripts pour le lecteur d'écran JAWS.\r\n"
     "Ses choix sont automatisés pour vous poser le moins de questions possible.\r\n"
     "Bien des réglages restent pourtant modifiables : avancez d'une page avec Entrée ou Alt+S, "
     "revenez avec Alt+P, et appuyez sur F1 sur chaque page pour en lire l'aide.\r\n",
     "This program installs scripts for the JAWS screen reader on your computer.\r\n"
     "It makes most of the choices itself, so as to ask you as few questions as possible.\r\n"
     "You can still change many settings: go to the next page with Enter or Alt+N, go back with "
     "Alt+B, and press F1 on any page to read its help.\r\n"},
    {Text::HelpDescription,
     " Page de description\r\n",
     " Description page\r\n"},
    {Text::HelpAction,
     " Page des Opérations\r\n"
     "Choisissez dans la liste, avec les flèches haut et bas, l'opération à réaliser :\r\n"
     "1. Installer les fichiers : les fichiers du groupe de scripts sont écrits dans le dossier de "
     "JAWS choisi, leurs ajouts sont fusionnés dans le fichier Default.JSS, les scripts sont "
     "compilés et les noms des applications sont déclarés dans le fichier ConfigNames.ini.\r\n"
     "2. Installer les fichiers après la sauvegarde des anciens scripts : la même installation, "
     "mais chaque fichier déjà présent est d'abord copié dans le dossier « Bak » du dossier de "
     "destination.\r\n"
     "3. Copier les fichiers dans un dossier : une simple copie des fichiers dans le dossier de "
     "votre choix, sans compilation et sans rien changer à la configuration de JAWS.\r\n"
     "4. Retirer l'association du Default.JSS, proposée quand le paquet ajoute du code à ce "
     "fichier : retire du fichier Default.JSS les lignes que ce paquet y avait ajoutées, le "
     "recompile, et retire du fichier ConfigNames.ini les noms d'applications du paquet. Les "
     "fichiers de scripts installés restent en place, et les scripts sauvegardés dans « Bak » ne "
     "sont pas remis.\r\n"
     "Quand la case « Redémarer Jaws en fin d'opération » est cochée, le programme propose à la fin "
     "de relancer JAWS pour qu'il prenne les modifications en compte ; sinon elles seront actives "
     "à son prochain démarrage.\r\n",
     " Action page\r\n"
     "Choose the action from the list with the Up and Down Arrow keys:\r\n"
     "1. Install the files: the files of the script group are written into the JAWS folder you "
     "choose, their additions are merged into Default.JSS, the scripts are compiled and the "
     "application names are declared in ConfigNames.ini.\r\n"
     "2. Install the files after backing up the old scripts: the same installation, but each file "
     "already there is first copied into the \"Bak\" folder of the destination folder.\r\n"
     "3. Copy the files to a folder: a plain copy of the files into a folder of your choice, without "
     "compiling and without changing anything in your JAWS settings.\r\n"
     "4. Remove the package's code from Default.JSS, offered when the package adds code to that file: "
     "removes from Default.JSS the lines this package added there, compiles it again, and removes the "
     "package's application names from ConfigNames.ini. The installed script files stay where they "
     "are, and the scripts saved in \"Bak\" are not put back.\r\n"
     "When the \"Restart JAWS when finished\" check box is checked, the program offers at the end to "
     "restart JAWS so that it takes the changes into account; otherwise they take effect the next "
     "time JAWS starts.\r\n"},
    {Text::HelpTarget,
     " Page du dossier\r\n"
     "Choisissez ici où vont les fichiers.\r\n"
     "Dans la liste des versions, choisissez la version de JAWS : celle qui fonctionne en ce moment "
     "est déjà choisie et porte la mention « en fonctionnement ». Appuyez ensuite sur Tab pour "
     "choisir la langue : chaque langue de JAWS a son propre dossier de paramètres, et le français "
     "est choisi d'avance quand cette version l'a.\r\n"
     "Pour mettre les fichiers ailleurs, choisissez « Choix d'un dossier » à la fin de la liste, "
     "puis appuyez sur Tab jusqu'au bouton « Parcourir » pour choisir le dossier.\r\n"
     "La case à cocher placée avant la liste, « Ajouter les dossier des \"paramètres partagés\" à la "
     "liste », est réservée aux utilisateurs expérimentés : elle ajoute à la liste les paramètres "
     "partagés de JAWS. Attention, ce qui est changé dans ces paramètres touche tous les "
     "utilisateurs de cet ordinateur.\r\n",
     " Destination page\r\n"
     "Choose here where the files go.\r\n"
     "In the list of versions, choose the JAWS version: the one running now is already chosen and "
     "marked \"(running)\". Then press Tab to choose the language: each JAWS language has its own "
     "settings folder, and American English is chosen in advance when this version has it, French "
     "otherwise.\r\n"
     "To put the files somewhere else, choose \"A folder of your choice\" at the end of the list, then "
     "press Tab until you reach the \"Browse...\" button to choose the folder.\r\n"
     "The check box before the list, \"Add the shared settings folders to the list\", is meant for "
     "experienced users: it adds the JAWS shared settings to the list. Be careful: what is changed in "
     "these settings affects every user of this computer.\r\n"},
    {Text::HelpGroup,
     " Page des groupes de fichiers\r\n"
     "Des différences entre les versions de JAWS, de l'application ou de Windows obligent parfois "
     "l'auteur à fournir plusieurs groupes de fichiers de scripts, chacun fait pour certaines "
     "versions.\r\n"
     "Choisissez dans la liste le groupe qui convient le mieux à votre ordinateur ; celui qui est "
     "fait pour le JAWS en fonctionnement est déjà choisi. Si aucun ne correspond à votre "
     "version de JAWS, essayez celui de la version immédiatement inférieure.\r\n",
     " Script group page\r\n"
     "Differences between versions of JAWS, of the application or of Windows sometimes lead the "
     "author to provide several groups of script files, each made for certain versions.\r\n"
     "Choose from the list the group that best suits your computer; the one made for the JAWS that is "
     "running is already chosen. If none matches your version of JAWS, try the one made for the next "
     "lower version.\r\n"},
    {Text::HelpFiles,
     " La page des fichiers :\r\n"
     "La liste montre les fichiers à traiter ; seuls les fichiers cochés seront traités.\r\n"
     "La barre d'espace coche ou décoche le fichier sélectionné, et Ctrl+A les coche tous.\r\n"
     "Les fichiers sans mention sont nécessaires pour obtenir l'installation voulue par l'auteur ; "
     "ceux marqués « optionnel » ne le sont pas, et ne sont pas cochés au départ.\r\n"
     "Un fichier fait pour une seule langue de JAWS porte la mention « langue » suivie de cette "
     "langue : il remplace le fichier du même nom fait pour toutes les langues. La liste ne montre "
     "que les fichiers de la langue choisie et ceux faits pour toutes les langues ; une copie les "
     "contient tous, ceux de chaque langue dans un dossier à son nom.\r\n"
     "La touche Applications, Maj+F10 ou le bouton « Afficher menu contextuel » ouvrent le menu du "
     "fichier sélectionné : « Visualiser » affiche son contenu sans l'installer ; pour un script, "
     "« Ne pas compiler » et « Ne pas autoriser l'association avec le Default.JSS » écartent sa "
     "compilation ou l'ajout de son code au Default.JSS.\r\n"
     "Le champ Alias donne les noms des applications, séparés par des points-virgules, que JAWS "
     "associera à ces scripts dans le fichier ConfigNames.ini ; vous pouvez le modifier.\r\n"
     "Si le paquet a des fichiers protégés, Alt+F2 demande le mot de passe qui les fait apparaître "
     "dans la liste.\r\n",
     " File page\r\n"
     "The list shows the files to process; only the checked files are processed.\r\n"
     "Space checks or unchecks the selected file, and Ctrl+A checks them all.\r\n"
     "Files with no remark are needed for the installation the author intended; those marked "
     "\"optional\" are not, and start unchecked.\r\n"
     "A file made for one JAWS language is marked \"language\" followed by that language: it replaces "
     "the file of the same name made for every language. The list shows only the files of the chosen "
     "language and those made for every language; a copy holds them all, each language's files in a "
     "folder named after it.\r\n"
     "The Applications key, Shift+F10 or the \"Show context menu\" button opens the menu of the "
     "selected file: \"View\" shows its content without installing it; for a script, \"Do not compile\" "
     "and \"Do not merge into Default.JSS\" leave out its compiling or the merging of its code into "
     "Default.JSS.\r\n"
     "The Aliases field gives the names of the applications, separated by semicolons, that JAWS will "
     "link to these scripts in ConfigNames.ini; you can change it.\r\n"
     "If the package has protected files, Alt+F2 asks for the password that makes them appear in the "
     "list.\r\n"},
    {Text::HelpProgress,
     " La page d'installation :\r\n"
     "Cette page résume ce qui va être fait : le groupe de scripts, le dossier de destination et "
     "l'opération choisie. Si un script du paquet ajoute du code à une fonction de JAWS sensible à "
     "la sécurité, un avertissement le signale en arrivant sur la page.\r\n"
     "Le bouton d'action, nommé d'après l'opération (« Installer », « Copier » ou « Retirer »), "
     "lance les opérations : atteignez-le avec Tab et appuyez sur Espace ; la touche Entrée ne le "
     "déclenche pas. Le déroulement des opérations s'affiche sur cette page.\r\n"
     "À la fin, un message donne le résultat, et le bouton « Annuler », devenu « Fermer », quitte "
     "le programme.\r\n",
     " Installation page\r\n"
     "This page sums up what will be done: the script group, the destination folder and the chosen "
     "action. If a script of the package adds code to a security-sensitive JAWS function, a warning "
     "says so when you reach the page.\r\n"
     "The action button, named after the action (\"Install\", \"Copy\" or \"Remove\"), starts the work: "
     "reach it with Tab and press Space; Enter does not press it. The progress is shown on this "
     "page.\r\n"
     "At the end, a message gives the result, and the \"Cancel\" button, now \"Close\", closes the "
     "program.\r\n"},
    {Text::LicenceText,
     "\r\n"
     "---------------------------------------------------------------\r\n"
     "Licence d'utilisation de %1\r\n"
     "\r\n"
     "%1 est distribué sous la licence MIT. Elle porte sur ce programme d'installation, non sur les "
     "scripts qu'il installe, qui restent ceux de leur auteur. En voici les termes, présentés en "
     "français :\r\n"
     "1. Toute personne qui obtient une copie de %1 et de sa documentation peut l'utiliser "
     "gratuitement et sans restriction.\r\n"
     "2. Vous pouvez le copier, le publier et le distribuer, gratuitement ou en vendant des "
     "copies.\r\n"
     "3. Vous pouvez le modifier, l'intégrer à d'autres logiciels et en accorder des "
     "sous-licences.\r\n"
     "4. Une seule condition : l'avis de droit d'auteur ci-dessous et la présente autorisation "
     "doivent figurer dans toute copie ou partie importante du logiciel.\r\n"
     "5. Le logiciel est fourni « tel quel », sans garantie d'aucune sorte, expresse ou implicite, "
     "notamment sans garantie de qualité marchande, d'adéquation à un usage particulier ou "
     "d'absence de contrefaçon.\r\n"
     "6. En aucun cas les auteurs ou les titulaires du droit d'auteur ne pourront être tenus "
     "responsables d'une réclamation, d'un dommage ou de toute autre obligation, que ce soit dans "
     "le cadre d'un contrat, d'un délit ou autrement, découlant du logiciel, de son utilisation "
     "ou d'autres usages qui en sont faits.\r\n"
     "7. Seul le texte anglais original de la licence MIT, le fichier LICENSE du code source de "
     "%1, fait foi ; ce texte-ci n'en est qu'une présentation en français.\r\n"
     "\r\n"
     "Copyright © 2026 l'équipe VeLu\r\n",
     "\r\n"
     "---------------------------------------------------------------\r\n"
     "Licence of %1\r\n"
     "\r\n"
     "%1 is distributed under the MIT License. It covers %1 itself, not the scripts it installs, "
     "which remain their author's. These are its terms, as in the LICENSE file of the source code of "
     "%1:\r\n"
     "\r\n"
     "MIT License\r\n"
     "\r\n"
     "Copyright (c) 2026 The VeLu team (l'équipe VeLu)\r\n"
     "\r\n"
     "Permission is hereby granted, free of charge, to any person obtaining a copy of this software "
     "and associated documentation files (the \"Software\"), to deal in the Software without "
     "restriction, including without limitation the rights to use, copy, modify, merge, publish, "
     "distribute, sublicense, and/or sell copies of the Software, and to permit persons to whom the "
     "Software is furnished to do so, subject to the following conditions:\r\n"
     "\r\n"
     "The above copyright notice and this permission notice shall be included in all copies or "
     "substantial portions of the Software.\r\n"
     "\r\n"
     "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, INCLUDING "
     "BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND "
     "NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, "
     "DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, "
     "OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.\r\n"},
    {Text::MakerNotice,
     "\r\n\r\nVeLu, © 2026 l'équipe VeLu.",
     "\r\n\r\nVeLu, © 2026 The VeLu team."},
}};
// clang-format on

// A key missing, out of its place, empty in one language or with other placeholders in one
// language than in the other stops the build: the user never meets a missing text.
constexpr bool RowsComplete() {
  // Walks every row, including any that the initializer left out. kRows has exactly kTextCount
  // elements, so a list with one row too few value-initializes the last element to key value zero
  // and empty strings, and both checks below reject it. A list with more rows than kTextCount does
  // not compile at all.
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    // A reference to the constant row, so no Row is copied while the compiler evaluates the loop.
    const Row& row = kRows[i];
    // The key's numeric value must equal its position. Example: if the rows for keys 4 and 5 were
    // swapped, then at i = 4 the key value is 5 and the function returns false. Because each index
    // admits only one key value, this check also rules out a key listed twice or skipped.
    if (static_cast<std::size_t>(row.key) != i) return false;
    // An empty text in either language fails the build. As a result, a lookup of any in-range key
    // returns a non-empty view, and only the out-of-range guard in TextOf can yield an empty one.
    if (row.french.empty() || row.english.empty()) return false;
    // Both columns must give the same PlaceholderBits result. A row whose French text uses %1 and
    // %2 while its English text uses only %1 therefore stops the build, instead of quietly
    // dropping a value at run time in one language. FillPlaceholders itself picks values by the
    // marker's digit, not by where the marker stands in the text.
    if (PlaceholderBits(row.french) != PlaceholderBits(row.english)) return false;
  }
  // Reached only when every one of the kTextCount rows has passed all three checks.
  return true;
}
// Evaluated by the compiler, so RowsComplete and PlaceholderBits must stay usable in constant
// expressions. A failing table stops compilation and shows this message, and no check of the table
// is left for run time.
static_assert(RowsComplete(), "every text needs its French and its English, with the same placeholders");

}  // namespace

// Picks the interface language by precedence: the command-line choice first, then the author's
// choice, and only when neither names French or English, whether Windows is French. Examples: a
// command line of English with an author choice of French gives English. A command line naming
// neither language with an author choice of French gives French. Neither naming a language, with
// windowsIsFrench false, gives English.
Language ChooseLanguage(bool windowsIsFrench, LanguageChoice author, LanguageChoice commandLine) {
  // The order of this braced list is the whole precedence rule. It is what makes the command line
  // override the author, and putting author first would reverse that.
  for (const LanguageChoice choice : {commandLine, author}) {
    // The first entry that is French or English ends the search. Any other LanguageChoice value
    // lets the next entry, and finally Windows, decide.
    if (choice == LanguageChoice::French) return Language::French;
    // English ends the search the same way, so an author choice of English is ignored whenever the
    // command line says French, and the reverse.
    if (choice == LanguageChoice::English) return Language::English;
  }
  // Fallback when neither choice is explicit: French only for a French Windows, and English for
  // every other case.
  return windowsIsFrench ? Language::French : Language::English;
}

// Returns the text of a key in the given language as a view into the constant table. It never
// allocates, and the view stays valid for the whole run. Example: English with Text::ButtonNext
// gives "&Next", and French with Text::ButtonHelp gives "Aide".
std::string_view TextOf(Language language, Text key) {
  // Keys index the table directly. This is sound only because RowsComplete proved that row i holds
  // the key with value i; a reordered table without that check would return some other key's text.
  const auto index = static_cast<std::size_t>(key);
  // A Text value cast from an integer outside the table's range would index past the array. Such a
  // key gets an empty view instead of undefined behaviour, and callers receive nothing to display
  // rather than a crash.
  if (index >= kRows.size()) return {};
  // Every Language value other than English reads the French column. Safe after the guard above,
  // because index is below kRows.size().
  return language == Language::English ? kRows[index].english : kRows[index].french;
}

// Builds the finished text from a pattern by replacing each %N, where N is a single digit from 1
// to 9, with the N-th value. A marker with no matching value is left as written, and inserted
// values are not scanned again, so a value that itself contains %1 stays literal. Example: the
// pattern "%1 for %2 %3" with values {"A", "B", "C"} gives "A for B C", and with only {"A"} it
// gives "A for %2 %3". A marker used several times takes the same value each time.
std::string FillPlaceholders(std::string_view pattern, std::initializer_list<std::string_view> values) {
  // The result is built by appending, because copied pattern bytes and inserted values interleave.
  std::string out;
  // The pattern's length is only a starting estimate. The result is longer when values are longer
  // than their two-character markers and shorter when they are shorter, and the string grows as
  // needed in either case.
  out.reserve(pattern.size());
  // Works byte by byte. The bytes of multi-byte UTF-8 characters are never '%' or ASCII digits,
  // and the same holds for single-byte Windows-1252 text, so accented letters pass through the
  // copy branch unchanged.
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // The bound check stops a '%' that ends the pattern from reading past it. The digit test
    // accepts only 1 to 9, so "%0" and a lone "%" stay literal. Only one digit is read, so "%12"
    // is marker 1 followed by the character '2'.
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      // Turns the digit into a zero-based rank: '1' gives 0, '3' gives 2 and '9' gives 8. So at
      // most nine values can ever be used, and a tenth value in the list is never reached.
      const auto rank = static_cast<std::size_t>(pattern[i + 1] - '1');
      // Only a rank within the supplied values is replaced. Otherwise control falls through, the
      // '%' is copied as an ordinary byte, and its digit is copied on the next pass.
      if (rank < values.size()) {
        // std::initializer_list has no subscript operator, so the value is reached through begin()
        // plus the rank. It is appended exactly as given, with no trimming or conversion.
        out += *(values.begin() + rank);
        // Skips the digit. Together with the loop's own increment, the scan moves past both
        // characters of the marker.
        ++i;
        // Skips the copy below, which would otherwise add the '%' after the value.
        continue;
      }
    }
    // Copies everything that is not a replaced marker: plain text, a lone '%', "%0", and the '%'
    // of a marker that has no value.
    out += pattern[i];
  }
  // An empty pattern gives an empty string, whatever values are passed.
  return out;
}

}  // namespace velu::core
