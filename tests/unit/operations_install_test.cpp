// Installation and copy of the package files: backups of the files replaced, mirror paths, and
// the paths and folder names refused before anything is written.
#include <gtest/gtest.h>

#include <functional>

#include "operations/install.h"
#include "operations/runner.h"
#include "operations_fixture.h"

namespace velu::operations {
namespace {

using platform::Control;
using test::kBak;
using test::kDest;
using test::OperationsRun;
using Action = session::Action;
namespace ff = package::file_flags;

const std::string kScript = "Script A ()\r\nEndScript\r\n";
const std::string kDownloads = "C:\\Users\\u\\Downloads\\";
const std::string kCopyBase = kDownloads + "Bloc-notes Scripts 2.0Jaws 2024\\";

std::vector<std::string> Tail(const std::vector<std::string>& lines, std::size_t from) {
  return from < lines.size() ? std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end())
                             : std::vector<std::string>{};
}

// Only the files about to be replaced are saved: an unchecked row replaces nothing.
TEST(InstallFiles, UncheckedRowsAreNeitherReplacedNorBackedUp) {
  OperationsRun r;
  r.fake.files.AddFile(kDest + "notepad.jss", "old copy");
  r.fake.files.AddFile(kDest + "doc\\lisezmoi.txt", "old text");
  r.unchecked = {"notepad.jss"};
  r.Prepare(Action::InstallAfterBackup);
  EXPECT_TRUE(InstallFiles(r.session, r.choices, true));
  EXPECT_EQ(r.Progress(), (std::vector<std::string>{
                              "", "* Installer les fichiers après la sauvegarde des anciens scrips",
                              "- Fichier notepad.jss", " Non séléctionné !",
                              "- Fichier notepad.velumerge.jss", " Installé avec succés !",
                              "- Fichier lisezmoi.txt", " Installé avec succés !"}));
  EXPECT_EQ(r.Content(kDest + "notepad.jss"), "old copy");
  EXPECT_EQ(r.FilesUnder("\\Bak\\"), std::vector<std::string>{kBak + "\\doc\\lisezmoi.txt"});
  EXPECT_EQ(r.Content(kBak + "doc\\lisezmoi.txt"), "old text");
  EXPECT_EQ(r.Content(kDest + "doc\\lisezmoi.txt"), "Bonjour");
}

// Installing the same package again with the backup flag: the files already in place are the
// package's own, so the backups of the user's copies stay as they are; a file the user changed
// since is saved again, the older backup kept beside it.
TEST(InstallFiles, ASecondRunKeepsTheBackupOfTheUsersCopy) {
  for (const bool changedSince : {false, true}) {
    SCOPED_TRACE(changedSince ? "changed since" : "as installed");
    OperationsRun r;
    r.fake.files.AddFile(kDest + "notepad.jss", "the user's copy");
    r.Prepare(Action::InstallAfterBackup);
    ASSERT_TRUE(InstallFiles(r.session, r.choices, true));
    ASSERT_EQ(r.Content(kDest + "notepad.jss"), kScript);
    if (changedSince) r.fake.files.AddFile(kDest + "notepad.jss", "edited after the first run");
    r.fake.ui.ClearText(Control::ProgressList);
    r.session.backupsWritten.Clear();  // a second run of the program
    EXPECT_TRUE(InstallFiles(r.session, r.choices, true));
    EXPECT_EQ(r.Content(kBak + "notepad.jss"), changedSince ? "edited after the first run" : "the user's copy");
    EXPECT_EQ(r.Content(kBak + "notepad.jss.1"), changedSince ? "the user's copy" : "<missing>");
    EXPECT_EQ(r.Content(kDest + "notepad.jss"), kScript);
    EXPECT_EQ(r.Logged(" Same as the package's file, the backup is kept : " + kDest + "notepad.jss"),
              !changedSince);
    EXPECT_EQ(r.Progress()[3], " Installé avec succés !");
  }
}

// With the backup flag, a checked file whose backup cannot be made keeps its old content, shows
// the backup line and the installation error, and fails the step; an unchecked one is left
// alone.
TEST(InstallFiles, AFailedBackupLeavesTheOldFileInPlace) {
  struct Case {
    const char* name;
    std::function<void(OperationsRun&)> setUp;
    std::string backupLine;
    std::string logged;
  };
  const std::vector<Case> cases = {
      {"backup folder", [](OperationsRun& r) { r.fake.files.FailCreateFolder(kDest + "Bak"); },
       "! Le dossier de sauvegarde est inaccéssible", "! Backup folder not created : " + kBak},
      {"backup copy", [](OperationsRun& r) { r.fake.files.FailWrite(kBak + "notepad.jss"); },
       "! La sauvegarde a échouée", "! Backup failed : " + kDest + "notepad.jss -> " + kBak + "\\notepad.jss"},
      {"script name", [](OperationsRun& r) { r.package.info.scriptName = "Con"; },
       "! Le dossier de sauvegarde est inaccéssible",
       "! Refused backup folder " + kDest + "Bak\\Con\\ : script name Con : a device name of Windows"},
  };
  for (const Case& c : cases) {
    for (const bool checked : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (checked ? " checked" : " unchecked"));
      OperationsRun r;
      r.fake.files.AddFile(kDest + "notepad.jss", "old copy");
      if (!checked) r.unchecked = {"notepad.jss"};
      c.setUp(r);
      r.Prepare(Action::InstallAfterBackup);
      EXPECT_EQ(InstallFiles(r.session, r.choices, true), !checked);
      const std::vector<std::string> expected =
          checked ? std::vector<std::string>{"- Fichier notepad.jss", c.backupLine,
                                             "! Erreur durant l'installation fichier"}
                  : std::vector<std::string>{"- Fichier notepad.jss", " Non séléctionné !"};
      EXPECT_EQ(std::vector<std::string>(r.Progress().begin() + 2, r.Progress().begin() + 2 +
                                                                        static_cast<std::ptrdiff_t>(expected.size())),
                expected);
      EXPECT_EQ(r.Content(kDest + "notepad.jss"), "old copy");
      EXPECT_EQ(r.Logged(c.logged), checked);  // an unchecked row is not saved at all
      EXPECT_EQ(r.Logged("! Not installed, the old file is kept : " + kDest + "notepad.jss"), checked);
      EXPECT_EQ(r.Content(kDest + "doc\\lisezmoi.txt"), "Bonjour");  // the next rows go on
      EXPECT_TRUE(r.FilesUnder("\\Con\\").empty());
    }
  }
}

TEST(InstallFiles, AMissingTargetFolderIsCreatedOrReported) {
  OperationsRun r;
  r.fake.files.FailCreateFolder(kDest + "doc");
  r.Prepare(Action::Install);
  EXPECT_FALSE(InstallFiles(r.session, r.choices, false));
  EXPECT_EQ(Tail(r.Progress(), 6), (std::vector<std::string>{"- Fichier lisezmoi.txt",
                                                             " Dossier de destination inaccéssible !",
                                                             kDest + "doc\\"}));

  OperationsRun fresh;  // the whole chain is made when nothing exists yet
  fresh.package.files[2].destination = "%JawsScriptPath%\\doc\\a\\b\\";
  fresh.Prepare(Action::Install);
  EXPECT_TRUE(InstallFiles(fresh.session, fresh.choices, false));
  EXPECT_EQ(fresh.Content(kDest + "doc\\a\\b\\lisezmoi.txt"), "Bonjour");
}

// Backups and copies keep a file's place relative to its macro; a drive becomes "Disque C".
TEST(InstallFiles, MirrorPathsBelowBakAndTheCopyFolder) {
  const std::string settings = test::kUserJaws + "Settings\\";
  for (const bool copy : {false, true}) {
    SCOPED_TRACE(copy ? "copy" : "backup");
    OperationsRun r;
    r.package.files[2].destination = "%User%\\Settings\\";
    r.fake.files.AddFile(settings + "lisezmoi.txt", "old text");
    r.fake.files.AddFile(kDest + "notepad.jss", "old copy");
    r.Prepare(copy ? Action::CopyToFolder : Action::InstallAfterBackup, copy ? kDownloads : "");
    const std::string base = copy ? kCopyBase : kBak;
    const std::string mirrored =
        base + "Disque C\\Users\\u\\AppData\\Roaming\\Freedom Scientific\\JAWS\\Settings\\lisezmoi.txt";
    EXPECT_TRUE(copy ? CopyFilesToFolder(r.session, r.choices) : InstallFiles(r.session, r.choices, true));
    EXPECT_EQ(r.Content(mirrored), copy ? "Bonjour" : "old text");
    // "%JawsScriptPath%\" mirrors to "\": the file lands right in the base folder.
    EXPECT_EQ(r.Content(base + "\\notepad.jss"), copy ? kScript : "old copy");
    EXPECT_EQ(r.Content(settings + "lisezmoi.txt"), copy ? "old text" : "Bonjour");
  }
}

// A name or destination that Windows would take for something else, or that points outside the
// folder its macro stands for, fails its file with a log line; nothing is written for it.
TEST(InstallFiles, RefusedPathsWriteNothing) {
  struct Case {
    std::string name, destination, reason;
  };
  const std::vector<Case> cases = {
      {"a.jss", "C:\\Windows\\", "destination C:\\Windows\\ : no folder macro at its start"},
      {"a.jss", "%JawsScriptPath%sub\\",
       "destination %JawsScriptPath%sub\\ : no separator after its folder macro or at its end"},
      {"a.jss", "  %JawsScriptPath%\\", "destination   %JawsScriptPath%\\ : "},
      {"a.jss", "%JawsScriptPath%\\a|b\\",
       "destination %JawsScriptPath%\\a|b\\ : a character Windows forbids in a name"},
      {"a.jss", "%JawsScriptPath%\\CON\\", "destination %JawsScriptPath%\\CON\\ : a device name of Windows"},
      {"a.jss", "%JawsScriptPath%\\x.\\", "destination %JawsScriptPath%\\x.\\ : a name ending with a dot or a blank"},
      {"nul.jss", "%JawsScriptPath%\\", "name nul.jss : a device name of Windows"},
      {"Com1", "%JawsScriptPath%\\", "name Com1 : a device name of Windows"},
      {"a?.jss", "%JawsScriptPath%\\", "name a?.jss : a character Windows forbids in a name"},
      {"notes.txt ", "%JawsScriptPath%\\", "name notes.txt  : a name ending with a dot or a blank"},
  };
  for (const Case& c : cases) {
    for (const bool copy : {false, true}) {
      SCOPED_TRACE(c.name + " in " + c.destination + (copy ? " (copy)" : " (install)"));
      OperationsRun r;
      r.package.files = {{c.name, c.destination, 0, 0, 0, "data"}};
      r.Prepare(copy ? Action::CopyToFolder : Action::Install, copy ? kDownloads : "");
      const std::vector<std::string> before = r.fake.files.Files();
      EXPECT_FALSE(copy ? CopyFilesToFolder(r.session, r.choices) : InstallFiles(r.session, r.choices, true));
      EXPECT_EQ(Tail(r.Progress(), 2),
                (std::vector<std::string>{"- Fichier " + c.name, copy ? "! Erreur durant la copie du fichier"
                                                                      : "! Erreur durant l'installation fichier"}));
      EXPECT_TRUE(r.Logged("! Refused " + c.reason)) << r.LogLines().back();
      EXPECT_EQ(r.fake.files.Files(), before);
    }
  }
}

// Without an application data folder, "%User%" stands for no folder: a file meant for it is
// refused, never written below wherever the program runs.
TEST(InstallFiles, AMacroOfAnUnknownFolderIsRefused) {
  for (const std::string destination : {"%User%\\x\\", "%UserAppData%\\x\\", "%MyDoc%\\x\\"}) {
    SCOPED_TRACE(destination);
    OperationsRun r;
    r.fake.shell.appData = "";
    r.fake.shell.documents = "Documents\\";  // relative: unknown too
    r.package.files[2].destination = destination;
    r.Prepare(Action::Install, "C:\\Cible\\");
    EXPECT_FALSE(InstallFiles(r.session, r.choices, false));
    EXPECT_TRUE(r.Logged("! Refused destination " + destination + " : the folder its macro stands for is unknown"));
    EXPECT_EQ(Tail(r.Progress(), 6), (std::vector<std::string>{"- Fichier lisezmoi.txt",
                                                               "! Erreur durant l'installation fichier"}));
    for (const std::string& path : r.fake.files.accessed()) EXPECT_TRUE(core::IsAbsolutePath(path)) << path;
    EXPECT_EQ(r.Content("C:\\Cible\\notepad.jss"), kScript);
  }
}

// Package text used as a folder name: the step that needs the folder fails with its usual
// lines and a log line, and nothing is written under the wrong name.
TEST(Operations, PackageTextThatCannotBeAFolderName) {
  struct Case {
    const char* name;
    Action action;
    std::function<void(test::PackageBuilder&)> change;
    std::vector<std::string> progress;  // from the step's header on
    std::string logged;
    std::string item;
  };
  const std::string unreachable = " Dossier de destination inaccéssible !";
  const std::vector<Case> cases = {
      {"application name", Action::CopyToFolder,
       [](test::PackageBuilder& b) { b.info.applicationName = "Bloc/notes"; },
       {"* Copier les fichiers dans un dossier", "- Fichier notepad.jss", unreachable,
        kDownloads + "Bloc/notes Scripts 2.0Jaws 2024\\"},
       "! Refused copy folder name Bloc/notes Scripts 2.0Jaws 2024 : a character Windows forbids in a name",
       "- Erreur durant la copie des fichiers !\n"},
      {"script version", Action::CopyToFolder, [](test::PackageBuilder& b) { b.info.scriptVersion = "2:0"; },
       {"* Copier les fichiers dans un dossier", "- Fichier notepad.jss", unreachable,
        kDownloads + "Bloc-notes Scripts 2:0Jaws 2024\\"},
       "! Refused copy folder name Bloc-notes Scripts 2:0Jaws 2024 : a character Windows forbids in a name",
       "- Erreur durant la copie des fichiers !\n"},
      {"group name", Action::CopyToFolder, [](test::PackageBuilder& b) { b.groups[0].name = "2024."; },
       {"* Copier les fichiers dans un dossier", "- Fichier notepad.jss", unreachable,
        kDownloads + "Bloc-notes Scripts 2.0Jaws 2024.\\"},
       "! Refused copy folder name Bloc-notes Scripts 2.0Jaws 2024. : a name ending with a dot or a blank",
       "- Erreur durant la copie des fichiers !\n"},
      {"script name for Default.Jss", Action::Install,
       [](test::PackageBuilder& b) { b.info.scriptName = "Bloc|Notes"; },
       {"* Mise à jour du Default.Jss", "- Fichier Default.Jss", "! Fichier est inaccéssible"},
       "! Refused backup folder name Bloc|Notes : a character Windows forbids in a name",
       "- Ereur durant la mise à jour du Default.JSS !\n"},
      {"script name for the removal", Action::RemoveAssociation,
       [](test::PackageBuilder& b) { b.info.scriptName = "aux.old"; },
       {"* Nettoyage du Default.Jss", "- Fichier Default.Jss", "! Fichier est inaccéssible"},
       "! Refused backup folder name aux.old : a device name of Windows",
       "- Erreur durant le retrait des commande d'adaptation du fichier Default.JSS !\n"},
      {"script name for ConfigNames.Ini", Action::Install,
       [](test::PackageBuilder& b) {
         b.info.scriptName = "";
         b.files.erase(b.files.begin() + 1);  // no merge file: the aliases are the first to need it
       },
       {"* Mise à jour des alias du ConfigNames.Ini", "! Le fichier ConfigNames.Ini est introuvable"},
       "! Refused backup folder name  : an empty name",
       "- Erreur durant la mise à jour des alias dans le fichier ConfigName.ini !\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OperationsRun r;
    c.change(r.package);
    r.fake.files.AddFile(kDest + "Default.Jss", "; mine\r\nScript X ()\r\nEndScript\r\n");
    r.fake.files.AddFile(kDest + "ConfigNames.Ini", "[ConfigNames]\r\n");
    r.fake.files.AddFile(kDest + "notepad.velumerge.jss", test::kMergeText);
    r.Prepare(c.action, c.action == Action::CopyToFolder ? kDownloads : "");
    const session::Outcome outcome = r.Run();
    const auto header = std::find(r.Progress().begin(), r.Progress().end(), c.progress.front());
    ASSERT_NE(header, r.Progress().end());
    EXPECT_EQ(std::vector<std::string>(header, header + static_cast<std::ptrdiff_t>(c.progress.size())),
              c.progress);
    EXPECT_TRUE(r.Logged(c.logged));
    EXPECT_EQ(outcome.failedSteps, std::vector<std::string>{c.item});
    EXPECT_EQ(r.Content(kDest + "Default.Jss"), "; mine\r\nScript X ()\r\nEndScript\r\n");
    EXPECT_EQ(r.Content(kDest + "ConfigNames.Ini"), "[ConfigNames]\r\n");
    EXPECT_TRUE(r.FilesUnder("\\Bak\\").empty());
    EXPECT_TRUE(r.FilesUnder(" Scripts ").empty());
  }
}

}  // namespace
}  // namespace velu::operations
