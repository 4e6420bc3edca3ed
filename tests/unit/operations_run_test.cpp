// The operations run: the chain of each action with its progress and log lines, the final box,
// buttons and focus; a failed step ends its chain; what each action leaves on disk.
#include <gtest/gtest.h>

#include <functional>

#include "core/text.h"
#include "operations/hooks.h"
#include "operations/runner.h"
#include "operations_fixture.h"
#include "wizard/wizard_pages.h"

namespace velu::operations {
namespace {

using platform::Control;
using platform::MessageAnswer;
using platform::MessageButtons;
using test::kBak;
using test::kDest;
using test::OperationsRun;
namespace flags = wizard::action_flags;

const std::string kScript = "Script A ()\r\nEndScript\r\n";
const std::string kSuccessText = "Toutes les opérations ont été éffectué avec succés !";

std::string ErrorText(const std::string& item) {
  return "Des erreurs se sont produites : \n" + item +
         "Les scripts risquent de ne pas fonctionner correctement.";
}

void ExpectFinalState(OperationsRun& r, Control focus) {
  test::RecordingUi& ui = r.fake.ui;
  EXPECT_TRUE(r.installer.operationsDone);
  for (Control c : {Control::NextButton, Control::BackButton, Control::ActionButton})
    EXPECT_FALSE(ui.At(c).enabled) << static_cast<int>(c);
  EXPECT_TRUE(ui.At(Control::CancelButton).enabled);
  EXPECT_EQ(ui.At(Control::CancelButton).text, "Fermer");
  EXPECT_EQ(ui.focused, focus);
  EXPECT_EQ(r.installer.focus.pageFocus, focus);
  EXPECT_EQ(r.installer.focus.rememberedFocus, focus);
  EXPECT_EQ(r.installer.focus.pendingFocus, Control::None);
}

TEST(Operations, InstallAfterBackupRunsTheWholeChain) {
  OperationsRun r;
  r.fake.files.AddFile(kDest + "notepad.jss", "old copy");
  r.fake.ui.SetChecked(Control::RestartCheckBox, true);
  r.Prepare(flags::InstallAfterBackup);
  r.installer.installations[0].running = true;
  // The progress page's entry left a focus pending: the end of the run must not let it apply.
  r.installer.focus.pendingFocus = Control::ProgressList;
  r.installer.focus.focusCountdown = 30;
  Operations hooks(r.installer);
  r.installer.operations = &hooks;
  r.installer.operations->RunOperations();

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
  EXPECT_EQ(std::vector<std::string>(r.LogLines().begin(), r.LogLines().begin() + 3),
            (std::vector<std::string>{"", "*** Begin of process", "- notepad.jss of Jaws 2024"}));

  // The files, the user's old script saved under Bak\, the shared Default.Jss brought in and
  // merged, the aliases declared.
  EXPECT_EQ(r.Content(kDest + "notepad.jss"), kScript);
  EXPECT_EQ(r.Content(kDest + "doc\\lisezmoi.txt"), "Bonjour");
  EXPECT_EQ(r.FilesUnder("\\Bak\\"), std::vector<std::string>{kBak + "\\notepad.jss"});
  EXPECT_EQ(r.Content(kBak + "notepad.jss"), "old copy");
  EXPECT_EQ(r.Content(kDest + "Default.Jss"),
            "; shared\r\nInclude \"notepad.velumerge.jss\" ; [ VeLu-BlocNotes ]\r\n"
            "Script SayHello ()\r\nEndScript\r\nInclude \"fin.jsh\" ; [ VeLu-BlocNotes ]\r\n");
  EXPECT_EQ(r.Content(kDest + "ConfigNames.Ini"),
            "[ConfigNames]\r\nnotepad=BlocNotes\r\nbloc=BlocNotes\r\nwordpad=wordpad\r\n");
  const std::string runtime = test::RuntimeFolder("2024");
  std::vector<std::string> started;
  for (const auto& s : r.fake.processes.started()) started.push_back(s.program + " " + s.arguments);
  const std::string compiler = test::ProgramFolder("2024") + "scompile.exe ";
  EXPECT_EQ(started, (std::vector<std::string>{compiler + "\"" + kDest + "Default.Jss\"",
                                               compiler + "\"" + kDest + "notepad.jss\"",
                                               runtime + "JfwKill.Exe ",
                                               test::ProgramFolder("2024") + "Jfw.Exe "}));

  ASSERT_EQ(r.fake.ui.messages.size(), 2u);  // the restart question, then the outcome
  EXPECT_EQ(r.fake.ui.messages[1].title, "Info");
  EXPECT_EQ(r.fake.ui.messages[1].text, kSuccessText);
  EXPECT_EQ(r.fake.ui.messages[1].buttons, MessageButtons::Ok);
  ExpectFinalState(r, Control::CancelButton);

  // One run per program run: pressing the action button again changes nothing.
  const std::size_t lines = r.Progress().size();
  r.installer.operations->RunOperations();
  EXPECT_EQ(r.Progress().size(), lines);
  EXPECT_EQ(r.fake.ui.messages.size(), 2u);
}

TEST(Operations, InstallWithoutBackupWritesNothingUnderBak) {
  OperationsRun r;
  r.fake.files.AddFile(kDest + "notepad.jss", "old copy");
  r.Prepare(flags::Install);
  RunOperations(r.installer);
  EXPECT_EQ(r.Progress().at(3), "* Installer les fichiers");
  EXPECT_EQ(r.Content(kDest + "notepad.jss"), kScript);
  EXPECT_TRUE(r.FilesUnder("\\Bak\\").empty());
  EXPECT_EQ(r.fake.ui.messages.back().text, kSuccessText);
  EXPECT_EQ(r.Started().size(), 2u);  // then the same merge, compilation and aliases
  EXPECT_TRUE(r.fake.files.Exists(kDest + "ConfigNames.Ini"));
}

TEST(Operations, CopyWritesTheMirrorTreeAndTouchesNoJawsFile) {
  OperationsRun r;
  r.fake.files.AddFile(kDest + "notepad.jss", "old copy");
  r.unchecked = {"lisezmoi.txt"};
  r.Prepare(flags::CopyToFolder, "C:\\Users\\u\\Downloads\\");
  const std::vector<std::string> before = r.fake.files.Files();
  RunOperations(r.installer);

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
  std::sort(after.begin(), after.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(after, expected);  // no merge, no alias, no compiled file
  EXPECT_EQ(r.Content(kDest + "notepad.jss"), "old copy");
  EXPECT_TRUE(r.Started().empty());
  ExpectFinalState(r, Control::CancelButton);
}

TEST(Operations, RemovalInstallsNothingAndCompilesOnlyDefaultJss) {
  OperationsRun r;
  // What an earlier installation left.
  r.fake.files.AddFile(kDest + "notepad.velumerge.jss", test::kMergeText);
  r.fake.files.AddFile(kDest + "Default.Jss",
                       "; mine\r\nInclude \"notepad.velumerge.jss\" ; [ VeLu-BlocNotes ]\r\n");
  r.fake.files.AddFile(kDest + "ConfigNames.Ini",
                       "[ConfigNames]\r\nnotepad=BlocNotes\r\nbloc=BlocNotes\r\nwordpad=wordpad\r\n");
  r.Prepare(flags::RemoveAssociation);
  RunOperations(r.installer);

  EXPECT_EQ(r.Progress().at(3), "* Nettoyage du Default.Jss");
  EXPECT_FALSE(r.fake.files.Exists(kDest + "notepad.jss"));
  EXPECT_FALSE(r.fake.files.Exists(kDest + "doc\\lisezmoi.txt"));
  EXPECT_EQ(r.Content(kDest + "Default.Jss"), "; mine\r\n");
  EXPECT_EQ(r.Content(kDest + "ConfigNames.Ini"), "[ConfigNames]\r\nwordpad=wordpad\r\n");
  EXPECT_EQ(r.Started(), std::vector<std::string>{"\"" + kDest + "Default.Jss\""});
  EXPECT_EQ(r.fake.ui.messages.back().text, kSuccessText);
}

TEST(Operations, TheAliasesTypedByTheUserAreDeclared) {
  OperationsRun r;
  r.Prepare(flags::Install);
  wizard::SelectedGroup(r.installer);  // the file page shows the group's aliases first
  r.fake.ui.SetText(Control::AliasField, " notepad2 ; bloc;notepad2 ");
  RunOperations(r.installer);
  EXPECT_EQ(r.Content(kDest + "ConfigNames.Ini"),
            "[ConfigNames]\r\nnotepad2=BlocNotes\r\nbloc=BlocNotes\r\nwordpad=wordpad\r\n");
}

// Each failing step: its error item alone in the box, the focus on the progress list, and the
// rest of its chain not run (their first log line absent).
TEST(Operations, AFailedStepEndsItsChain) {
  const std::string jfwKill = test::RuntimeFolder("2024") + "JfwKill.Exe";
  struct Case {
    const char* name;
    int action;
    std::function<void(OperationsRun&)> setUp;
    std::string item;
    std::vector<std::string> notRun;  // log lines of the steps that must not run
  };
  const std::vector<std::string> afterInstall = {"* Search Merge Default.Jss", "* Search file to compile",
                                                 "* AliasUpdate(", "* ReStart JAWS"};
  const std::vector<Case> cases = {
      {"target folder", flags::Install,
       [](OperationsRun& r) { r.fake.files.FailCreateFolder(kDest + "doc"); },
       "- Erreur durant l'installation des fichiers !\n", afterInstall},
      {"file write", flags::InstallAfterBackup,
       [](OperationsRun& r) { r.fake.files.FailWrite(kDest + "notepad.jss"); },
       "- Erreur durant l'installation des fichiers !\n", afterInstall},
      {"merge", flags::Install,
       [](OperationsRun& r) {
         r.fake.files.AddFile(kDest + "Default.Jss", "; mine\r\n");
         r.fake.files.FailRead(kDest + "Default.Jss");
       },
       "- Ereur durant la mise à jour du Default.JSS !\n",
       {"* Search file to compile", "* AliasUpdate(", "* ReStart JAWS"}},
      {"compilation", flags::Install,
       [](OperationsRun& r) {
         r.fake.processes.SetProgram(test::ProgramFolder("2024") + "scompile.exe", {false, {}, 1, {}});
       },
       "- Erreur durant la compilation des scripts !\n", {"* AliasUpdate(", "* ReStart JAWS"}},
      {"aliases", flags::Install,
       [](OperationsRun& r) { r.fake.files.FailWrite(kDest + "ConfigNames.Ini"); },
       "- Erreur durant la mise à jour des alias dans le fichier ConfigName.ini !\n",
       {"* ReStart JAWS"}},
      {"restart", flags::InstallAfterBackup,
       [jfwKill](OperationsRun& r) { r.fake.files.Remove(jfwKill); },
       "- Erreur durant le rechargement des scripts par JAWS !\n", {}},
      {"removal merge", flags::RemoveAssociation, [](OperationsRun&) {},  // no merge file installed
       "- Erreur durant le retrait des commande d'adaptation du fichier Default.JSS !\n",
       {"* Search file to compile", "* AliasUpdate(", "* ReStart JAWS"}},
      {"removal aliases", flags::RemoveAssociation,
       [](OperationsRun& r) {
         r.fake.files.AddFile(kDest + "notepad.velumerge.jss", test::kMergeText);
         r.fake.files.FailWrite(kDest + "ConfigNames.Ini");
       },
       "- Erreur durant le retrait des alias du fichier ConfiName.ini!\n", {"* ReStart JAWS"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OperationsRun r;
    r.fake.ui.SetChecked(Control::RestartCheckBox, true);
    c.setUp(r);
    r.Prepare(c.action);
    r.installer.installations[0].running = true;
    RunOperations(r.installer);
    ASSERT_FALSE(r.fake.ui.messages.empty());
    EXPECT_EQ(r.fake.ui.messages.back().title, "Erreur");
    EXPECT_EQ(r.fake.ui.messages.back().text, ErrorText(c.item));
    EXPECT_EQ(r.Progress().back(), "Des erreurs se sont produites durant les opérations !");
    for (const std::string& line : c.notRun) EXPECT_FALSE(r.Logged(line)) << line;
    ExpectFinalState(r, Control::ProgressList);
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
  const std::vector<Case> cases = {
      {"\\\\serveur\\partage\\", "\\\\serveur\\partage", "no folder macro at its start"},
      {"C:\\Ailleurs\\", "C:\\Ailleurs", "no folder macro at its start"},
      {"%JawsScriptPath%\\x\\%JawsScriptPath%\\", kDest + "x", "a character Windows forbids in a name"},
      {"%JawsScriptPath%C:\\Ailleurs\\", "C:\\Ailleurs",
       "no separator after its folder macro or at its end"},
  };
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
      r.package.files[1].destination = c.destination;
      r.fake.files.AddDrive("\\\\serveur\\partage");
      r.fake.files.AddFile(c.far + "\\notepad.velumerge.jss", test::kMergeText);
      r.fake.files.AddFile(c.far + "\\Default.Jss", "; far");
      const std::string mine = "; mine\r\nInclude \"notepad.velumerge.jss\" ; [ VeLu-BlocNotes ]\r\n";
      r.fake.files.AddFile(kDest + "Default.Jss", mine);
      r.Prepare(flags::RemoveAssociation);
      RunOperations(r.installer);
      EXPECT_FALSE(reached(r, c.far));
      EXPECT_TRUE(r.Logged(logged));
      const auto item = std::find(r.Progress().begin(), r.Progress().end(),
                                  "- Fichier de mise à jour notepad.velumerge.jss");
      ASSERT_NE(item, r.Progress().end());
      EXPECT_EQ(*(item + 1), "! Fichier inaccéssible");
      EXPECT_EQ(r.Content(kDest + "Default.Jss"), mine);
      EXPECT_TRUE(r.Started().empty());
      EXPECT_EQ(r.fake.ui.messages.back().text,
                ErrorText("- Erreur durant le retrait des commande d'adaptation du fichier Default.JSS !\n"));
    }
    {
      // The compilation of a script with that destination, as an installation run asks for it.
      OperationsRun r;
      r.package.files[0].destination = c.destination;
      r.fake.files.AddDrive("\\\\serveur\\partage");
      r.fake.files.AddFile(c.far + "\\notepad.jss", kScript);
      r.fake.files.AddFile(kDest + "Default.Jss", "; mine\r\n");
      r.Prepare(flags::Install);
      EXPECT_FALSE(CompileScripts(r.installer, false));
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
  r.fake.files.FailWrite(kDest + "notepad.velumerge.jss");
  r.Prepare(flags::Install);
  RunOperations(r.installer);
  // The other files are written all the same; nothing is merged, compiled or declared.
  EXPECT_EQ(r.Content(kDest + "notepad.jss"), kScript);
  EXPECT_EQ(r.Content(kDest + "doc\\lisezmoi.txt"), "Bonjour");
  EXPECT_EQ(std::vector<std::string>(r.Progress().begin() + 6, r.Progress().begin() + 8),
            (std::vector<std::string>{"- Fichier notepad.velumerge.jss",
                                      "! Erreur durant l'installation fichier"}));
  EXPECT_FALSE(r.fake.files.Exists(kDest + "Default.Jss"));
  EXPECT_FALSE(r.fake.files.Exists(kDest + "ConfigNames.Ini"));
  EXPECT_TRUE(r.Started().empty());
}

TEST(Operations, WithoutADestinationFolderNothingIsWritten) {
  for (const int action : {flags::Install, flags::CopyToFolder, flags::RemoveAssociation}) {
    SCOPED_TRACE(action);
    OperationsRun r;
    r.Prepare(action);
    r.installer.selectedInstallation = -1;
    const std::vector<std::string> before = r.fake.files.Files();
    RunOperations(r.installer);
    EXPECT_EQ(r.fake.files.Files(), before);
    EXPECT_TRUE(r.Logged("! No destination folder"));
    EXPECT_EQ(r.fake.ui.messages.back().title, "Erreur");
  }
}

TEST(Operations, NoActionRunsNoStep) {
  OperationsRun r;
  r.Prepare(0);
  const std::vector<std::string> before = r.fake.files.Files();
  RunOperations(r.installer);
  EXPECT_EQ(r.fake.files.Files(), before);
  EXPECT_EQ(r.Progress(), (std::vector<std::string>{"", "*** Début des opérations ", "",
                                                    "Toutes les opérations se sont terminées avec succés ! "}));
  ExpectFinalState(r, Control::CancelButton);
}

}  // namespace
}  // namespace velu::operations
