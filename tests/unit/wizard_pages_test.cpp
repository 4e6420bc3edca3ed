// What the user chose on the action, target and group pages, and the alias field.
#include <gtest/gtest.h>

#include "jaws_fake_layout.h"
#include "merge/aliases.h"
#include "wizard/file_list.h"
#include "wizard/navigation.h"
#include "wizard/wizard_pages.h"

namespace velu::wizard {
namespace {

using platform::Control;
namespace af = action_flags;

struct Pages {
  test::FakePlatform fake;
  Installer installer{fake.Get()};
  test::RecordingUi& ui = fake.ui;
  explicit Pages(std::vector<package::ScriptGroup> groups = {{"2024", "notepad;bloc-notes"}, {"2020", "notepad"}}) {
    ui.BuildMainWindow();
    installer.package.groups = std::move(groups);
    installer.package.info.applicationName = "Bloc-notes";
    installer.package.files = {{"Notepad.jss", "%JawsScriptPath%\\", 0, 1, 0, 0, package::file_flags::Compile},
                               {"Notepad.jss", "%JawsScriptPath%\\", 1, 1, 0, 0, package::file_flags::Compile},
                               {"Notepad.jsm", "%JawsScriptPath%\\", 0, 0, 0, 0, package::file_flags::AssociateDefaultJss}};
    test::AddJawsVersion(fake, {"2024", {"enu", "fra"}, {"fra"}});
    test::AddJawsVersion(fake, {"2020", {"fra"}, {}});
    jaws::DiscoverInstallations(installer.installations, fake.registry, fake.files, fake.shell);
    installer.installations.push_back(jaws::ChosenFolderEntry());
    FillVersionCombo(installer);
    FillActionCombo(installer);
    ui.SetText(Control::FolderField, "C:\\Users\\u\\Downloads\\");
  }
};

TEST(WizardPages, ActionTextGivesFlagsPromptAndFolderPreselection) {
  struct Case {
    int row;  // in the action combo
    int flags;
    const char* prompt;
    const char* versionWhenPreselecting;
  };
  const Case cases[] = {
      {0, af::Install, "Sélectionner le dossier d'installation : ", "Mes paramètres de jaws 2024"},
      {1, af::InstallAfterBackup, "Sélectionner le dossier d'installation : ", "Mes paramètres de jaws 2024"},
      {2, af::CopyToFolder, "Sélectionner le dossier pour la copie : ", "Choix d'un dossier"},
      {3, af::RemoveAssociation, "Sélectionner le dossier d'où doit être retirer l'association : ",
       "Mes paramètres de jaws 2024"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    for (const bool preselect : {false, true}) {
      Pages p;
      p.ui.SelectRow(Control::ActionCombo, c.row);
      ReadActionFlags(p.installer);
      EXPECT_EQ(p.installer.actionFlags, c.flags);
      SetDestinationPrompt(p.installer, preselect);
      EXPECT_EQ(p.ui.Text(Control::DestinationPrompt), c.prompt);
      EXPECT_EQ(p.ui.Text(Control::VersionCombo), preselect ? c.versionWhenPreselecting : "Mes paramètres de jaws 2024");
      EXPECT_EQ(p.ui.IsEnabled(Control::BrowseButton), preselect && c.flags == af::CopyToFolder);
    }
  }
  // Any other text: no action, the prompt as it was.
  EXPECT_EQ(ActionFlagsOf("Installer les fichiers "), 0);
  Pages p;
  p.ui.SetText(Control::DestinationPrompt, "avant");
  p.ui.ClearRows(Control::ActionCombo);
  SetDestinationPrompt(p.installer, true);
  EXPECT_EQ(p.ui.Text(Control::DestinationPrompt), "avant");
}

TEST(WizardPages, TargetReadFromTheVersionLanguageAndFolder) {
  const std::string settings = "C:\\Users\\u\\AppData\\Roaming\\Freedom Scientific\\JAWS\\2024\\Settings\\";
  Pages p;
  p.ui.SelectRow(Control::LanguageCombo, 0);  // Américain
  ReadTarget(p.installer);
  const jaws::JawsInstallation* target = p.installer.SelectedInstallation();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->language, "Américain");
  EXPECT_EQ(target->destinationFolder, settings + "enu\\");

  // The chosen folder takes the folder field as it is.
  p.ui.SelectRow(Control::VersionCombo, p.ui.RowCount(Control::VersionCombo) - 1);
  p.ui.SetText(Control::FolderField, "D:\\Copie\\");
  ReadTarget(p.installer);
  target = p.installer.SelectedInstallation();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->kind, jaws::InstallationKind::ChosenFolder);
  EXPECT_EQ(target->destinationFolder, "D:\\Copie\\");

  // An installation without language folders: the settings folder itself.
  p.installer.installations[0].languages.clear();
  p.ui.SelectRow(Control::VersionCombo, 0);
  RefreshLanguageAndFolder(p.installer);
  ReadTarget(p.installer);
  EXPECT_EQ(p.installer.installations[0].destinationFolder, settings);

  // A row that names no installation selects none.
  p.ui.At(Control::VersionCombo).rows[0].data = 99;
  ReadTarget(p.installer);
  EXPECT_EQ(p.installer.SelectedInstallation(), nullptr);
}

TEST(WizardPages, GroupComboPrefersTheRunningJawsThenKeepsTheUsersChoice) {
  struct Case {
    std::vector<std::string> groups;
    std::string running;
    int expected;
  };
  const Case cases[] = {
      {{"2024", "2020", "10"}, "2020", 1},
      {{"2024", "2020", "10"}, "", 0},     // no JAWS running: the first
      {{"2024", "2020", "10"}, "11", 0},   // no group for it: the first
      {{"17.0", "2018", "10"}, "10", 2},   // the name begins with the version
  };
  for (const Case& c : cases) {
    std::vector<package::ScriptGroup> groups;
    for (const std::string& name : c.groups) groups.push_back({name, "app" + name});
    Pages p(groups);
    p.installer.runningJawsVersion = c.running;
    FillGroupCombo(p.installer);
    EXPECT_EQ(p.ui.SelectedRow(Control::GroupCombo), c.expected) << c.running;
    EXPECT_EQ(p.installer.selectedGroup, c.expected);
    EXPECT_EQ(p.ui.Text(Control::AliasField), "app" + c.groups[static_cast<std::size_t>(c.expected)]);
  }

  // Two groups of one name stay apart: the row the user chose is kept.
  Pages twins({{"2024", "a"}, {"2024", "b"}, {"2020", "c"}});
  FillGroupCombo(twins.installer);
  twins.ui.SelectRow(Control::GroupCombo, 1);
  FillGroupCombo(twins.installer);
  EXPECT_EQ(twins.ui.SelectedRow(Control::GroupCombo), 1);
  EXPECT_EQ(SelectedGroup(twins.installer), 1);
  EXPECT_EQ(twins.ui.Text(Control::AliasField), "b");
}

TEST(WizardPages, GroupComboOutOfStepIsReportedOnTheLogPage) {
  Pages p;
  p.installer.currentPage = Control::GroupPage;
  p.ui.SetTitle("VeLu pour Bloc-notes");
  EXPECT_EQ(SelectedGroup(p.installer), 0);  // the combo was never filled
  EXPECT_EQ(p.ui.At(Control::LogList).lines.back(), "! CroupList$()=2 and #GroupFileListG=0");
  EXPECT_TRUE(p.ui.IsVisible(Control::LogPage));
  EXPECT_TRUE(p.ui.IsVisible(Control::CancelButton));
  EXPECT_FALSE(p.ui.IsVisible(Control::BackButton));
  EXPECT_EQ(p.ui.title, "VeLu pour Bloc-notes");

  // A row not selected reads as the first.
  FillGroupCombo(p.installer);
  p.ui.SelectRow(Control::GroupCombo, -1);
  EXPECT_EQ(SelectedGroup(p.installer), 0);
  EXPECT_EQ(p.ui.SelectedRow(Control::GroupCombo), 0);
}

TEST(WizardPages, TypedAliasSurvivesRefillsAndReachesConfigNames) {
  Pages p;
  ReadActionFlags(p.installer);
  FillGroupCombo(p.installer);
  SelectedGroup(p.installer);
  EnterFilePage(p.installer);
  EXPECT_EQ(p.ui.Text(Control::AliasField), "notepad;bloc-notes");
  p.ui.SetText(Control::AliasField, "notepad;wordpad");

  // Everything that reads the group again: refills, the group page, the progress page.
  FillFileList(p.installer, -1);
  GoBack(p.installer);  // the group page
  GoNext(p.installer);  // the file page
  GoNext(p.installer);  // the progress page and its scan
  GoBack(p.installer);
  GoBack(p.installer);
  GoBack(p.installer);  // the target page
  GoNext(p.installer);  // the group combo filled again
  GoNext(p.installer);
  EXPECT_EQ(p.installer.currentPage, Control::FilePage);
  EXPECT_EQ(AliasesToDeclare(p.installer), "notepad;wordpad");

  // What the alias update makes of it.
  p.fake.files.AddFile("C:\\J\\ConfigNames.Ini", "[ConfigNames]\r\nnotepad=Old\r\n");
  merge::AliasJob job;
  job.configNamesPath = "C:\\J\\ConfigNames.Ini";
  job.aliasField = AliasesToDeclare(p.installer);
  job.scriptName = "Notepad";
  job.backup.backupFolder = "C:\\J\\Bak\\Notepad\\";
  ASSERT_TRUE(merge::UpdateAliases(p.fake.files, p.installer.log, job, false));
  EXPECT_EQ(p.fake.files.Content("C:\\J\\ConfigNames.Ini"), "[ConfigNames]\r\nnotepad=Notepad\r\nwordpad=Notepad\r\n");

  // Another group: its own aliases replace what was typed.
  GoBack(p.installer);
  p.ui.SelectRow(Control::GroupCombo, 1);
  GoNext(p.installer);
  EXPECT_EQ(AliasesToDeclare(p.installer), "notepad");
}

}  // namespace
}  // namespace velu::wizard
