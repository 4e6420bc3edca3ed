// Every text of the run without a window, in one place: the usage box of "/?", the reasons a
// command line is refused and the lines the run writes to its log file. (The operations' own
// lines are theirs.)
#pragma once

#include <string>
#include <string_view>

namespace velu::app::quiet_texts {

// Title of the usage box shown for "/?" when the wizard would speak French.
inline constexpr const char* kUsageTitle = "VeLu - Installation silencieuse";
// The usage text in French: its lines are separated by '\n' and the box shows it as written. It
// lists each option with its accepted values and default, then the exit codes the run can end
// with.
inline constexpr const char* kUsage =
    "Setup.exe /quiet [options]   (ou /q)\n"
    "Installe sans fenêtre ni question, puis se termine avec un code de sortie.\n"
    "\n"
    "/action=backup|install|copy|remove   (backup par défaut)\n"
    "/jaws=2024,2023 | all | running   (défaut : le JAWS en fonctionnement, sinon le plus récent)\n"
    "/lang=fra   le dossier de langue\n"
    "/shared   les paramètres partagés (tous les utilisateurs)\n"
    "/folder=DOSSIER   un dossier au lieu de JAWS (obligatoire pour copy)\n"
    "/group=NOM   le groupe de scripts\n"
    "/files=default|all\n"
    "/aliases=a;b\n"
    "/password=MOT   déverrouille les fichiers protégés\n"
    "/restart | /norestart\n"
    "/ui=fr|en   la langue des textes\n"
    "/log=FICHIER   journal UTF-8 (sans /log, aucun journal)\n"
    "\n"
    "Codes de sortie : 0 réussite, 1 une opération a échoué, 2 ligne de commande incorrecte,\n"
    "3 VeLu ou le gestionnaire de scripts est déjà ouvert, 4 le programme d'installation est endommagé.";

// The usage box where the wizard would speak English (its lines above in French).
inline constexpr const char* kUsageTitleEnglish = "VeLu - Silent install";
// The same options as kUsage, except that the /lang example names a different language folder.
inline constexpr const char* kUsageEnglish =
    "Setup.exe /quiet [options]   (or /q)\n"
    "Installs without a window or a question, then ends with an exit code.\n"
    "\n"
    "/action=backup|install|copy|remove   (default: backup)\n"
    "/jaws=2024,2023 | all | running   (default: the JAWS that runs, else the newest)\n"
    "/lang=enu   the language folder\n"
    "/shared   the shared settings (all users)\n"
    "/folder=FOLDER   a folder instead of JAWS (required for copy)\n"
    "/group=NAME   the script group\n"
    "/files=default|all\n"
    "/aliases=a;b\n"
    "/password=WORD   unlocks the protected files\n"
    "/restart | /norestart\n"
    "/ui=fr|en   the language of the texts\n"
    "/log=FILE   UTF-8 log (without /log, no log)\n"
    "\n"
    "Exit codes: 0 success, 1 an operation failed, 2 wrong command line,\n"
    "3 VeLu or the script manager is already open, 4 the installer is damaged.";

// Why a command line is refused.
inline std::string NotAnOption(std::string_view argument) {
  // For a command-line argument that does not begin with '/'.
  return "« " + std::string(argument) + " » n'est pas une option (les options commencent par /).";
}
inline std::string UnknownOption(std::string_view argument) {
  return "Option inconnue : " + std::string(argument);
}
// For an option given twice on the same command line.
inline std::string RepeatedOption(std::string_view name) {
  return "L'option /" + std::string(name) + " est donnée deux fois.";
}
// For an option given without "=value" where a value is required, with the form to use.
inline std::string ValueNeeded(std::string_view name) {
  return "L'option /" + std::string(name) + " demande une valeur : /" + std::string(name) + "=...";
}
inline std::string NoValueTaken(std::string_view name) {
  return "L'option /" + std::string(name) + " ne prend pas de valeur.";
}
// Gives "/name=value : valeur inconnue (allowed)." Example: BadValue("files", "some", "default,
// all") gives "/files=some : valeur inconnue (default, all).".
inline std::string BadValue(std::string_view name, std::string_view value, std::string_view allowed) {
  return "/" + std::string(name) + "=" + std::string(value) + " : valeur inconnue (" + std::string(allowed) + ").";
}
// For a command line that asks both to restart and not to restart.
inline constexpr const char* kRestartTwice = "/restart et /norestart s'excluent.";
// A backslash right before a closing quote makes the quote part of the argument under Windows'
// command-line rules. The message shows the path written without its last backslash.
inline std::string QuoteInPath(std::string_view name) {
  return "/" + std::string(name) +
         " : le chemin contient un guillemet. Écrivez le dossier sans barre oblique inverse avant le "
         "guillemet fermant (\"C:\\Mes scripts\" et non \"C:\\Mes scripts\\\").";
}
// For a path option that is neither a drive path nor a network path.
inline std::string NotAbsolute(std::string_view name, std::string_view path) {
  return "/" + std::string(name) + "=" + std::string(path) + " : le chemin doit être complet (C:\\... ou \\\\serveur\\...).";
}
// For a /jaws list with an empty item, such as "2024,,2023".
inline constexpr const char* kEmptyVersion = "/jaws : une version de la liste est vide.";
// Used by PlanQuietRun whenever the chosen action is not among the package's offered actions.
inline std::string ActionNotOffered(std::string_view value) {
  return "/action=" + std::string(value) + " : ce programme d'installation n'a rien à retirer du Default.JSS.";
}
// Joined with kForCopy or kWithFolder. Example: UnusedOption("shared", kWithFolder) gives
// "L'option /shared ne sert pas avec /folder.".
inline std::string UnusedOption(std::string_view name, std::string_view why) {
  return "L'option /" + std::string(name) + " ne sert pas " + std::string(why) + ".";
}
inline constexpr const char* kForCopy = "pour une copie";
inline constexpr const char* kWithFolder = "avec /folder";
inline constexpr const char* kFolderNeeded = "/action=copy demande le dossier de la copie : /folder=DOSSIER.";
// Chosen when neither user nor shared settings exist, so the user is sent to /folder.
inline constexpr const char* kNoJaws = "Aucune version de JAWS n'est installée (utilisez /folder=DOSSIER).";
// Chosen when only shared settings exist, as for a system account, so the user is sent to /shared.
inline constexpr const char* kNoUserSettings =
    "Ce compte n'a pas de dossier de paramètres de JAWS (un compte système n'en a pas) : utilisez /shared.";
// Chosen only with /shared when no installation has shared settings.
inline constexpr const char* kNoSharedSettings = "Aucune version de JAWS n'a de paramètres partagés.";
// For /jaws=running when none of the candidate installations is running.
inline constexpr const char* kNoneRunning = "/jaws=running : aucun JAWS n'est en fonctionnement.";
// The ending depends on shared, so the message names shared settings only when /shared was given.
inline std::string VersionNotInstalled(std::string_view version, bool shared) {
  return "/jaws : JAWS " + std::string(version) +
         (shared ? " n'a pas de paramètres partagés sur cet ordinateur." : " n'est pas installé sur cet ordinateur.");
}
inline std::string VersionTwice(std::string_view version) {
  return "/jaws : JAWS " + std::string(version) + " est nommé deux fois.";
}
// For /lang naming a language folder that one chosen installation lacks; installation is that
// entry's name.
inline std::string LanguageMissing(std::string_view language, std::string_view installation) {
  return "/lang=" + std::string(language) + " : " + std::string(installation) + " n'a pas ce dossier de langue.";
}
// The second argument is the comma-separated list of the package's groups, so the user sees what
// exists.
inline std::string GroupMissing(std::string_view group, std::string_view groups) {
  return "/group=" + std::string(group) + " : ce groupe n'existe pas (groupes : " + std::string(groups) + ").";
}
// For an alias that contains a character the alias list cannot hold.
inline std::string AliasRefused(std::string_view alias) {
  return "/aliases : l'alias « " + std::string(alias) +
         " » contient un caractère interdit (crochet, signe égal, point-virgule ou caractère de contrôle).";
}

// The log file.
inline constexpr const char* kCommandLine = "* Ligne de commande : ";
// Log lines starting with "!" report a refusal or an error, "*" the command line, "-" a protected
// file and "*****" a run's header or the exit code.
inline constexpr const char* kRefused = "! Ligne de commande refusée : ";
inline constexpr const char* kOtherCopy = "! Une autre copie de VeLu est déjà ouverte.";
inline constexpr const char* kNoLock = "! Impossible de vérifier qu'aucune autre copie de VeLu n'est ouverte.";
inline constexpr const char* kScriptManager = "! Le gestionnaire de scripts de JAWS est ouvert : fermez-le.";
inline constexpr const char* kBadPackage = "! Les données du fichier d'installation sont érronées !";
inline constexpr const char* kNoMemory = "! Espace mémoire insuffisant !";
inline constexpr const char* kWrongPassword = "! /password : le mot de passe est incorrect.";
// One line for each protected file a locked package leaves out of a run.
inline std::string ProtectedLeftOut(std::string_view file) {
  return "- " + std::string(file) + " : fichier protégé, non installé (donnez le mot de passe avec /password).";
}
// Example: Part(1, 2, where) gives "***** 1/2 : " followed by where.
inline std::string Part(std::size_t number, std::size_t count, std::string_view where) {
  return "***** " + std::to_string(number) + "/" + std::to_string(count) + " : " + std::string(where);
}
// Begins with a space so that it reads as a continuation of the Part header above it.
inline std::string PartAction(std::string_view action, std::string_view group) {
  return " " + std::string(action) + ", groupe Jaws " + std::string(group);
}
// The first line of a message box; its later lines are indented by QuietUi::ShowMessage.
inline std::string Message(std::string_view title, std::string_view text) {
  return "! " + std::string(title) + " : " + std::string(text);
}
// The last line of every log that gets past its first write.
inline std::string Finished(int exitCode) { return "***** Code de sortie : " + std::to_string(exitCode); }

}  // namespace velu::app::quiet_texts
