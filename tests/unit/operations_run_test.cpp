// The operations run from a choices value made by hand, in an executable that links no wizard
// code: the chain of each action with its progress and log lines, the outcome; a failed step ends
// its chain; what each action leaves on disk.
#include <gtest/gtest.h>

#include <functional>

#include "core/text.h"
#include "operations/runner.h"
#include "operations_fixture.h"

namespace velu::operations {
namespace {

using platform::Control;
using platform::MessageAnswer;
using platform::MessageButtons;
using test::kBak;
using test::kDest;
using test::OperationsRun;
using Action = session::Action;

// The text each installation is expected to leave in notepad.jss. Tests compare the written file
// with it byte for byte, CR LF included, so it must match what the fixture's package carries for
// that file.
const std::string kScript = "Script A ()\r\nEndScript\r\n";
// Progress() ends with kSucceeded when no chain failed, trailing blank included, and with kFailed
// when one did; the failure cases compare Progress().back() with kFailed.
const std::string kSucceeded = "Toutes les opérations se sont terminées avec succés ! ";
const std::string kFailed = "Des erreurs se sont produites durant les opérations !";

// What the front end is told: nothing failed, or the one failed chain's item.
void ExpectOutcome(const session::Outcome& outcome, const std::vector<std::string>& failed, bool restarted = false) {
  // Comparing whole vectors also rejects any extra item. An empty list therefore means that no
  // chain reported an error.
  EXPECT_EQ(outcome.failedSteps, failed);
  // Succeeded() must agree with an empty failed list, so every call that passes {} also asserts
  // success.
  EXPECT_EQ(outcome.Succeeded(), failed.empty());
  // restarted defaults to false, so only the tests that expect JAWS to be stopped and started
  // again pass true.
  EXPECT_EQ(outcome.jawsRestarted, restarted);
}

TEST(Operations, InstallAfterBackupRunsTheWholeChain) {
  OperationsRun r;
  // An existing notepad.jss gives the backup something to save under Bak.
  r.fake.files.AddFile(kDest + "notepad.jss", "old copy");
  r.Prepare(Action::InstallAfterBackup);
  r.choices.restart = jaws::RestartChoice::AskIfRunning;
  // Installation 0 is marked running so that AskIfRunning really asks. The fake's answer leads to
  // a restart, as the outcome at the end expects.
  r.session.installations[0].running = true;
  const session::Outcome outcome = r.Run();

  // The whole progress list fixes the order of the chain: install, merge into Default.Jss,
  // compile, aliases, restart. Each section opens with a blank line, and the alias section prints
  // no item lines.
  EXPECT_EQ(r.Progress(), (std::vector<std::string>{
                              "",
                              "*** Début des opérations ",
                              "",
                              "* Installer les fichiers après la sauvegarde des anciens scrips",
                              "- Fichier notepad.jss",
                              " Installé avec succés !",
                              "- Fichier notepad.velumerge.jss",
                              " Installé avec succés !",
                              "- Fichier lisezmoi.txt",
                              " Installé avec succés !",
                              "",
                              "* Mise à jour du Default.Jss",
                              "- Fichier Default.Jss",
                              " Fichier chargeé !",
                              "- Fichier de mise à jour notepad.velumerge.jss",
                              " Fichier chargé !",
                              " Mise à jour effectuée !",
                              "- Enregistrement du Default.Jss",
                              " Fichier enregistré !",
                              "",
                              "* Compilation de fichier JSS",
                              "- Script Default.Jss",
                              " Compilation effectuée avec succés !",
                              "- Script notepad.jss",
                              " Compilation effectuée avec succés !",
                              "",
                              "* Mise à jour des alias du ConfigNames.Ini",
                              "",
                              "* Relancement de JAWS",
                              "* ReStart Jaws ",
                              " Relance de JAWS effectuée !",
                              "",
                              "Toutes les opérations se sont terminées avec succés ! ",
                          }));
  // The log is a separate, English record of the run, and only its first three lines are checked
  // here.
  EXPECT_EQ(std::vector<std::string>(r.LogLines().begin(), r.LogLines().begin() + 3),
            (std::vector<std::string>{"", "*** Begin of process", "- notepad.jss of Jaws 2024"}));

  // The files, the user's old script saved under Bak\, the shared Default.Jss brought in and
  // merged, the aliases declared.
  EXPECT_EQ(r.Content(kDest + "notepad.jss"), kScript);
  EXPECT_EQ(r.Content(kDest + "doc\\lisezmoi.txt"), "Bonjour");
  // Only notepad.jss existed before the run, so it is the only file saved under Bak.
  EXPECT_EQ(r.FilesUnder("\\Bak\\"), std::vector<std::string>{kBak + "\\notepad.jss"});
  EXPECT_EQ(r.Content(kBak + "notepad.jss"), "old copy");
  // Default.Jss did not exist in kDest, and its text starts with the shared copy. The lines the
  // merge adds carry the "; [ VeLu-BlocNotes ]" tag, which the removal later looks for.
  EXPECT_EQ(r.Content(kDest + "Default.Jss"),
            "; shared\r\nInclude \"notepad.velumerge.jss\" ; [ VeLu-BlocNotes ]\r\n"
            "Script SayHello ()\r\nEndScript\r\nInclude \"fin.jsh\" ; [ VeLu-BlocNotes ]\r\n");
  // The two aliases map to BlocNotes, and the wordpad entry, which does not come from this
  // package, stays as it was.
  EXPECT_EQ(r.Content(kDest + "ConfigNames.Ini"),
            "[ConfigNames]\r\nnotepad=BlocNotes\r\nbloc=BlocNotes\r\nwordpad=wordpad\r\n");
  const std::string runtime = test::RuntimeFolder("2024");
  std::vector<std::string> started;
  // Each started process is recorded as program, a space, then arguments, so a program started
  // without arguments keeps a trailing blank.
  for (const auto& s : r.fake.processes.started()) started.push_back(s.program + " " + s.arguments);
  const std::string compiler = test::ProgramFolder("2024") + "scompile.exe ";
  // scompile.exe runs once per script, with the quoted full path, Default.Jss first. Then
  // JfwKill.Exe from the runtime folder and Jfw.Exe from the program folder do the restart.
  EXPECT_EQ(started, (std::vector<std::string>{compiler + "\"" + kDest + "Default.Jss\"",
                                               compiler + "\"" + kDest + "notepad.jss\"",
                                               runtime + "JfwKill.Exe ",
                                               test::ProgramFolder("2024") + "Jfw.Exe "}));

  // The restart question is the only message box.
  ASSERT_EQ(r.fake.ui.messages.size(), 1u);  // the restart question; the outcome is the front end's to tell
  EXPECT_EQ(r.fake.ui.messages[0].buttons, MessageButtons::YesNo);
  ExpectOutcome(outcome, {}, true);
}

TEST(Operations, InstallWithoutBackupWritesNothingUnderBak) {
  OperationsRun r;
  r.fake.files.AddFile(kDest + "notepad.jss", "old copy");
  r.Prepare(Action::Install);
  ExpectOutcome(r.Run(), {});
  // Index 3 is the first chain's heading, after the blank, the start line and another blank.
  // Without backup its heading has no mention of the old scripts.
  EXPECT_EQ(r.Progress().at(3), "* Installer les fichiers");
  EXPECT_EQ(r.Content(kDest + "notepad.jss"), kScript);
  EXPECT_TRUE(r.FilesUnder("\\Bak\\").empty());
  // The two compilations are the only programs started; no restart happens under the choices
  // Prepare leaves.
  EXPECT_EQ(r.Started().size(), 2u);  // then the same merge, compilation and aliases
  EXPECT_TRUE(r.fake.files.Exists(kDest + "ConfigNames.Ini"));
}

TEST(Operations, CopyWritesTheMirrorTreeAndTouchesNoJawsFile) {
  OperationsRun r;
  r.fake.files.AddFile(kDest + "notepad.jss", "old copy");
  // Set before Prepare so that lisezmoi.txt is unticked in the choices, which gives the "Non
  // sélectionné" item.
  r.unchecked = {"lisezmoi.txt"};
  r.Prepare(Action::CopyToFolder, "C:\\Users\\u\\Downloads\\");
  // A snapshot taken before the run, so the test can later prove that the copy added exactly two
  // files.
  const std::vector<std::string> before = r.fake.files.Files();
  ExpectOutcome(r.Run(), {});

  // The chosen folder gets a subfolder named after the package and the JAWS version. That name is
  // one the path checks accept.
  const std::string base = "C:\\Users\\u\\Downloads\\Bloc-notes Scripts 2.0Jaws 2024\\";
  EXPECT_EQ(r.Progress(), (std::vector<std::string>{
                              "", "*** Début des opérations ", "",
                              "* Copier les fichiers dans un dossier",
                              "- Fichier notepad.jss", " Copié avec succés !",
                              "- Fichier notepad.velumerge.jss", " Copié avec succés !",
                              "- Fichier lisezmoi.txt", " Non sélectionné !",
                              "", "Toutes les opérations se sont terminées avec succés ! "}));
  EXPECT_EQ(std::vector<std::string>(r.LogLines().begin() + 2, r.LogLines().begin() + 4),
            (std::vector<std::string>{"* Copy file", "Base Folder " + base}));
  EXPECT_EQ(r.Content(base + "\\notepad.jss"), kScript);
  EXPECT_EQ(r.Content(base + "\\notepad.velumerge.jss"), test::kMergeText);
  std::vector<std::string> after = r.fake.files.Files();
  std::vector<std::string> expected = before;
  expected.push_back(base + "\\notepad.jss");
  expected.push_back(base + "\\notepad.velumerge.jss");
  // Both lists are sorted because the order in which Files() lists paths is not relied on.
  std::sort(after.begin(), after.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(after, expected);  // no merge, no alias, no compiled file
  EXPECT_EQ(r.Content(kDest + "notepad.jss"), "old copy");
  // A copy starts no compiler and no restart, and asks nothing.
  EXPECT_TRUE(r.Started().empty());
  EXPECT_TRUE(r.fake.ui.messages.empty());
}

TEST(Operations, RemovalInstallsNothingAndCompilesOnlyDefaultJss) {
  OperationsRun r;
  // What an earlier installation left.
  r.fake.files.AddFile(kDest + "notepad.velumerge.jss", test::kMergeText);
  r.fake.files.AddFile(kDest + "Default.Jss",
                       "; mine\r\nInclude \"notepad.velumerge.jss\" ; [ VeLu-BlocNotes ]\r\n");
  r.fake.files.AddFile(kDest + "ConfigNames.Ini",
                       "[ConfigNames]\r\nnotepad=BlocNotes\r\nbloc=BlocNotes\r\nwordpad=wordpad\r\n");
  r.Prepare(Action::RemoveAssociation);
  ExpectOutcome(r.Run(), {});

  EXPECT_EQ(r.Progress().at(3), "* Nettoyage du Default.Jss");
  EXPECT_FALSE(r.fake.files.Exists(kDest + "notepad.jss"));
  EXPECT_FALSE(r.fake.files.Exists(kDest + "doc\\lisezmoi.txt"));
  // Only the Include line tagged "[ VeLu-BlocNotes ]" is taken out; the user's own line stays.
  EXPECT_EQ(r.Content(kDest + "Default.Jss"), "; mine\r\n");
  // Both aliases pointing to BlocNotes are dropped, while the unrelated wordpad entry is kept.
  EXPECT_EQ(r.Content(kDest + "ConfigNames.Ini"), "[ConfigNames]\r\nwordpad=wordpad\r\n");
  // Started() yields the arguments, so this shows that only Default.Jss is recompiled after a
  // removal.
  EXPECT_EQ(r.Started(), std::vector<std::string>{"\"" + kDest + "Default.Jss\""});
}

TEST(Operations, TheAliasesTypedByTheUserAreDeclared) {
  OperationsRun r;
  r.Prepare(Action::Install);
  // Blanks around names are trimmed, ';' separates them, and the repeated notepad2 is declared
  // once. The result also shows that the typed list replaces the package's own notepad alias.
  r.choices.aliases = " notepad2 ; bloc;notepad2 ";
  ExpectOutcome(r.Run(), {});
  EXPECT_EQ(r.Content(kDest + "ConfigNames.Ini"),
            "[ConfigNames]\r\nnotepad2=BlocNotes\r\nbloc=BlocNotes\r\nwordpad=wordpad\r\n");
}

// Each failing step: its error item alone in the outcome, and the rest of its chain not run
// (their first log line absent).
TEST(Operations, AFailedStepEndsItsChain) {
  // The restart case removes this file from the fake disk, so stopping JAWS cannot start and the
  // restart step fails.
  const std::string jfwKill = test::RuntimeFolder("2024") + "JfwKill.Exe";
  struct Case {
    const char* name;
    Action action;
    std::function<void(OperationsRun&)> setUp;
    std::string item;
    std::vector<std::string> notRun;  // log lines of the steps that must not run
  };
  // These are the first log lines of the four steps after installation; none may appear once
  // installation has failed.
  const std::vector<std::string> afterInstall = {"* Search Merge Default.Jss", "* Search file to compile",
                                                 "* AliasUpdate(", "* ReStart JAWS"};
  const std::vector<Case> cases = {
      {"target folder", Action::Install,
       [](OperationsRun& r) { r.fake.files.FailCreateFolder(kDest + "doc"); },
       "- Erreur durant l'installation des fichiers !\n", afterInstall},
      {"file write", Action::InstallAfterBackup,
       [](OperationsRun& r) { r.fake.files.FailWrite(kDest + "notepad.jss"); },
       "- Erreur durant l'installation des fichiers !\n", afterInstall},
      {"merge", Action::Install,
       [](OperationsRun& r) {
         // Default.Jss exists but cannot be read, so the merge fails after the files were
         // installed.
         r.fake.files.AddFile(kDest + "Default.Jss", "; mine\r\n");
         r.fake.files.FailRead(kDest + "Default.Jss");
       },
       "- Ereur durant la mise à jour du Default.JSS !\n",
       {"* Search file to compile", "* AliasUpdate(", "* ReStart JAWS"}},
      {"compilation", Action::Install,
       [](OperationsRun& r) {
         // The fake is set so that the compiler run reports failure.
         r.fake.processes.SetProgram(test::ProgramFolder("2024") + "scompile.exe", {false, {}, 1, {}});
       },
       "- Erreur durant la compilation des scripts !\n", {"* AliasUpdate(", "* ReStart JAWS"}},
      {"aliases", Action::Install,
       [](OperationsRun& r) { r.fake.files.FailWrite(kDest + "ConfigNames.Ini"); },
       "- Erreur durant la mise à jour des alias dans le fichier ConfigName.ini !\n",
       {"* ReStart JAWS"}},
      {"restart", Action::InstallAfterBackup,
       [jfwKill](OperationsRun& r) { r.fake.files.Remove(jfwKill); },
       "- Erreur durant le rechargement des scripts par JAWS !\n", {}},
      {"removal merge", Action::RemoveAssociation, [](OperationsRun&) {},  // no merge file installed
       "- Erreur durant le retrait des commande d'adaptation du fichier Default.JSS !\n",
       {"* Search file to compile", "* AliasUpdate(", "* ReStart JAWS"}},
      {"removal aliases", Action::RemoveAssociation,
       [](OperationsRun& r) {
         r.fake.files.AddFile(kDest + "notepad.velumerge.jss", test::kMergeText);
         r.fake.files.FailWrite(kDest + "ConfigNames.Ini");
       },
       "- Erreur durant le retrait des alias du fichier ConfiName.ini!\n", {"* ReStart JAWS"}},
  };
  // Each case gets a fresh run so that failures and files do not leak between cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OperationsRun r;
    c.setUp(r);
    r.Prepare(c.action);
    // With AskIfRunning and a running installation, the restart step runs whenever its chain
    // reaches it. The restart case needs this to try JfwKill.Exe at all.
    r.choices.restart = jaws::RestartChoice::AskIfRunning;
    r.session.installations[0].running = true;
    ExpectOutcome(r.Run(), {c.item});
    EXPECT_EQ(r.Progress().back(), kFailed);
    // A step that did not run leaves no trace in the log, so the absence of its first line proves
    // the chain stopped.
    for (const std::string& line : c.notRun) EXPECT_FALSE(r.Logged(line)) << line;
  }
}

// A package record whose destination leaves the folder its macro stands for: the removal does
// not read the merge file there, the compilation neither looks at nor starts anything there,
// the step fails with the reason in the log, and the final box says so.
TEST(Operations, HostileDestinationsAreNeverReached) {
  struct Case {
    std::string destination;
    std::string far;  // the folder that must never be reached
    std::string reason;
  };
  // Each case pairs a refused destination with the folder it would reach and the reason logged. In
  // the third case the second macro's replacement would put a drive's colon inside the path, and
  // the colon is refused as a forbidden character.
  const std::vector<Case> cases = {
      {"\\\\serveur\\partage\\", "\\\\serveur\\partage", "no folder macro at its start"},
      {"C:\\Ailleurs\\", "C:\\Ailleurs", "no folder macro at its start"},
      {"%JawsScriptPath%\\x\\%JawsScriptPath%\\", kDest + "x", "a character Windows forbids in a name"},
      {"%JawsScriptPath%C:\\Ailleurs\\", "C:\\Ailleurs",
       "no separator after its folder macro or at its end"},
  };
  // A case-insensitive substring search over every path the fake disk saw and every started
  // program, its arguments and working folder. Any mention of the far folder counts as reaching
  // it.
  const auto reached = [](const OperationsRun& r, const std::string& far) {
    const std::string lowered = text::LowerUtf8(far);
    for (const std::string& path : r.fake.files.accessed())
      if (text::LowerUtf8(path).find(lowered) != std::string::npos) return true;
    for (const auto& s : r.fake.processes.started())
      if (text::LowerUtf8(s.program + s.arguments + s.workingFolder).find(lowered) != std::string::npos)
        return true;
    return false;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    const std::string logged = "! Refused destination " + c.destination + " : " + c.reason;
    {
      // The removal: what an installation would have left, also at the far place.
      OperationsRun r;
      // files[1] is the merge file the removal reads; files[0], used below, is the script that
      // gets compiled.
      r.package.files[1].destination = c.destination;
      // The share exists on the fake disk and the far folder holds a merge file and a Default.Jss.
      // A wrong lookup would therefore find real files and show up in accessed().
      r.fake.files.AddDrive("\\\\serveur\\partage");
      r.fake.files.AddFile(c.far + "\\notepad.velumerge.jss", test::kMergeText);
      r.fake.files.AddFile(c.far + "\\Default.Jss", "; far");
      const std::string mine = "; mine\r\nInclude \"notepad.velumerge.jss\" ; [ VeLu-BlocNotes ]\r\n";
      r.fake.files.AddFile(kDest + "Default.Jss", mine);
      r.Prepare(Action::RemoveAssociation);
      const session::Outcome outcome = r.Run();
      EXPECT_FALSE(reached(r, c.far));
      EXPECT_TRUE(r.Logged(logged));
      const auto item = std::find(r.Progress().begin(), r.Progress().end(),
                                  "- Fichier de mise à jour notepad.velumerge.jss");
      ASSERT_NE(item, r.Progress().end());
      // The refused merge file is reported as inaccessible right after its item line.
      EXPECT_EQ(*(item + 1), "! Fichier inaccéssible");
      // The merge step fails before writing, so the tagged Include line stays in Default.Jss.
      EXPECT_EQ(r.Content(kDest + "Default.Jss"), mine);
      EXPECT_TRUE(r.Started().empty());
      ExpectOutcome(outcome, {"- Erreur durant le retrait des commande d'adaptation du fichier Default.JSS !\n"});
    }
    {
      // The compilation of a script with that destination, as an installation run asks for it.
      OperationsRun r;
      r.package.files[0].destination = c.destination;
      r.fake.files.AddDrive("\\\\serveur\\partage");
      r.fake.files.AddFile(c.far + "\\notepad.jss", kScript);
      r.fake.files.AddFile(kDest + "Default.Jss", "; mine\r\n");
      r.Prepare(Action::Install);
      // CompileScripts is called alone to test the compilation step in isolation. It reports
      // failure, yet Default.Jss is still compiled, as the progress shows.
      EXPECT_FALSE(CompileScripts(r.session, r.choices, false));
      EXPECT_FALSE(reached(r, c.far));
      EXPECT_TRUE(r.Logged(logged));
      EXPECT_EQ(r.Progress(), (std::vector<std::string>{
                                  "", "* Compilation de fichier JSS",
                                  "- Script Default.Jss", " Compilation effectuée avec succés !",
                                  "- Script notepad.jss", "! Le fichier est inaccéssible"}));
      EXPECT_EQ(r.Started(), std::vector<std::string>{"\"" + kDest + "Default.Jss\""});
    }
  }
}

TEST(Operations, AFailedInstallationKeepsWhatSucceeded) {
  OperationsRun r;
  // Only the merge file's write fails.
  r.fake.files.FailWrite(kDest + "notepad.velumerge.jss");
  r.Prepare(Action::Install);
  // The installation step still writes the other files before the chain ends with its error.
  ExpectOutcome(r.Run(), {"- Erreur durant l'installation des fichiers !\n"});
  // The other files are written all the same; nothing is merged, compiled or declared.
  EXPECT_EQ(r.Content(kDest + "notepad.jss"), kScript);
  EXPECT_EQ(r.Content(kDest + "doc\\lisezmoi.txt"), "Bonjour");
  // Items 6 and 7 are the merge file's line and its failure, after the notepad.jss pair.
  EXPECT_EQ(std::vector<std::string>(r.Progress().begin() + 6, r.Progress().begin() + 8),
            (std::vector<std::string>{"- Fichier notepad.velumerge.jss",
                                      "! Erreur durant l'installation fichier"}));
  // No Default.Jss or ConfigNames.Ini appears, because the merge and alias steps never ran.
  EXPECT_FALSE(r.fake.files.Exists(kDest + "Default.Jss"));
  EXPECT_FALSE(r.fake.files.Exists(kDest + "ConfigNames.Ini"));
  EXPECT_TRUE(r.Started().empty());
}

TEST(Operations, WithoutADestinationFolderNothingIsWritten) {
  for (const Action action : {Action::Install, Action::CopyToFolder, Action::RemoveAssociation}) {
    SCOPED_TRACE(static_cast<int>(action));
    // No installation, one past the list, or the chosen-folder entry (the last) without a folder.
    for (const int installation : {-1, 99, 2}) {
      OperationsRun r;
      r.Prepare(action);
      r.choices.target = {installation, "fra", ""};
      // Checks that index 2 really is the chosen-folder entry, so the third case tests what it
      // claims.
      ASSERT_EQ(r.session.installations.at(2).kind, jaws::InstallationKind::ChosenFolder);
      const std::vector<std::string> before = r.fake.files.Files();
      EXPECT_FALSE(r.Run().Succeeded());
      // The file list is compared whole, so even a created folder or backup would fail the test.
      EXPECT_EQ(r.fake.files.Files(), before);
      EXPECT_TRUE(r.Logged("! No destination folder"));
    }
  }
}

TEST(Operations, NoActionRunsNoStep) {
  OperationsRun r;
  r.Prepare(Action::None);
  const std::vector<std::string> before = r.fake.files.Files();
  ExpectOutcome(r.Run(), {});
  EXPECT_EQ(r.fake.files.Files(), before);
  // With no action only the opening lines and the success line appear.
  EXPECT_EQ(r.Progress(), (std::vector<std::string>{"", "*** Début des opérations ", "", kSucceeded}));
}

// What the operations do comes from the choices alone: the files listed (and no other of the
// group), each one's tick and two refusals, the restart, whatever the package's records say.
TEST(Operations, TheChoicesAloneSayWhatIsDone) {
  const std::string jfwKill = test::RuntimeFolder("2024") + "JfwKill.Exe";
  struct Case {
    const char* what;
    std::function<void(OperationsRun&)> choose;
    std::vector<std::string> progress;  // from "* Installer les fichiers" to the end
    std::vector<std::string> started;   // the programs started, compiler arguments or the program
    bool restarted;
    std::size_t questions;
  };
  const std::string compiler = "\"" + kDest + "Default.Jss\"";
  const std::string script = "\"" + kDest + "notepad.jss\"";
  // The first case erases choices.files[2], lisezmoi.txt, so that file is never written. The other
  // cases search for one progress line they must contain.
  const std::vector<Case> cases = {
      {"a file left out of the choices is not written",
       [](OperationsRun& r) { r.choices.files.erase(r.choices.files.begin() + 2); },
       {"* Installer les fichiers", "- Fichier notepad.jss", " Installé avec succés !", "- Fichier notepad.velumerge.jss",
        " Installé avec succés !"},
       {compiler, script}, false, 0},
      {"« Ne pas compiler »", [](OperationsRun& r) { r.choices.files[0].compileRefused = true; },
       {"- Script notepad.jss", " Désélectionnée par l'utilisateur"}, {compiler}, false, 0},
      {"« Ne pas autoriser l'association »", [](OperationsRun& r) { r.choices.files[1].associationRefused = true; },
       {"- Fichier de mise à jour notepad.velumerge.jss", " Fichier désélectionné par l'utilisateur"}, {script},
       false, 0},
      {"restart without asking", [](OperationsRun& r) { r.choices.restart = jaws::RestartChoice::Always; },
       {"* Relancement de JAWS"}, {compiler, script, jfwKill}, true, 0},
      {"ask whether to restart", [](OperationsRun& r) { r.choices.restart = jaws::RestartChoice::AskIfRunning; },
       {"* Relancement de JAWS"}, {compiler, script, jfwKill}, true, 1},
      {"never restart", [](OperationsRun& r) { r.choices.restart = jaws::RestartChoice::Never; },
       {"- Fichier notepad.jss"}, {compiler, script}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OperationsRun r;
    r.Prepare(Action::Install);
    r.session.installations[0].running = true;
    c.choose(r);
    const session::Outcome outcome = r.Run();
    ExpectOutcome(outcome, {}, c.restarted);
    // std::search looks for the case's lines as one consecutive run anywhere in the progress.
    const auto from = std::search(r.Progress().begin(), r.Progress().end(), c.progress.begin(), c.progress.end());
    EXPECT_NE(from, r.Progress().end()) << c.progress.front();
    std::vector<std::string> started;
    for (const auto& p : r.fake.processes.started())
      started.push_back(p.arguments.empty() ? p.program : p.arguments);
    if (c.restarted) started.pop_back();  // Jfw.Exe, started again
    EXPECT_EQ(started, c.started);
    EXPECT_EQ(r.fake.ui.messages.size(), c.questions);
    // lisezmoi.txt must hold "Bonjour" in every case but the first, which is recognised by its
    // progress starting with the installation heading.
    EXPECT_EQ(r.Content(kDest + "doc\\lisezmoi.txt") == "Bonjour", c.progress.front() != "* Installer les fichiers");
  }
}

}  // namespace
}  // namespace velu::operations
