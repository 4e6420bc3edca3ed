// What the user chose on the action, target and group pages, and the alias field.
#include <gtest/gtest.h>

#include "jaws_fake_layout.h"
#include "merge/aliases.h"
#include "session/choices.h"
#include "wizard/file_list.h"
#include "wizard/navigation.h"
#include "wizard/wizard_pages.h"

namespace velu::wizard {
namespace {

using platform::Control;
using session::Action;

struct Pages {
  test::FakePlatform fake;
  session::Session session{fake.Get()};
  Wizard w{session};
  test::RecordingUi& ui = fake.ui;
  explicit Pages(std::vector<package::ScriptGroup> groups = {{"2024", "notepad;bloc-notes"}, {"2020", "notepad"}}) {
    ui.BuildMainWindow();
    session.package.groups = std::move(groups);
    session.package.info.applicationName = "Bloc-notes";
    session.package.files = {{"Notepad.jss", "%JawsScriptPath%\\", 0, 1, 0, 0, package::file_flags::Compile},
                               {"Notepad.jss", "%JawsScriptPath%\\", 1, 1, 0, 0, package::file_flags::Compile},
                               {"Notepad.jsm", "%JawsScriptPath%\\", 0, 0, 0, 0, package::file_flags::AssociateDefaultJss}};
    test::AddJawsVersion(fake, {"2024", {"enu", "fra"}, {"fra"}});
    test::AddJawsVersion(fake, {"2020", {"fra"}, {}});
    jaws::DiscoverInstallations(session.installations, fake.registry, fake.files, fake.shell);
    session.installations.push_back(jaws::ChosenFolderEntry());
    FillVersionCombo(w);
    FillActionCombo(w);
    ui.SetText(Control::FolderField, "C:\\Users\\u\\Downloads\\");
  }
};

TEST(WizardPages, ActionRowGivesActionPromptAndFolderPreselection) {
  struct Case {
    int row;  // in the action combo
    Action action;
    const char* prompt;
    const char* versionWhenPreselecting;
  };
  const Case cases[] = {
      {0, Action::Install, "Sélectionner le dossier d'installation : ", "Mes paramètres de jaws 2024"},
      {1, Action::InstallAfterBackup, "Sélectionner le dossier d'installation : ", "Mes paramètres de jaws 2024"},
      {2, Action::CopyToFolder, "Sélectionner le dossier pour la copie : ", "Choix d'un dossier"},
      {3, Action::RemoveAssociation, "Sélectionner le dossier d'où doit être retirer l'association : ",
       "Mes paramètres de jaws 2024"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    for (const bool preselect : {false, true}) {
      Pages p;
      // The row carries its action: what it shows is never read back.
      p.ui.At(Control::ActionCombo).rows[static_cast<std::size_t>(c.row)].text = "autre chose";
      p.ui.SelectRow(Control::ActionCombo, c.row);
      ReadActionPage(p.w);
      EXPECT_EQ(p.w.choices.action, c.action);
      SetDestinationPrompt(p.w, preselect);
      EXPECT_EQ(p.ui.Text(Control::DestinationPrompt), c.prompt);
      EXPECT_EQ(p.ui.Text(Control::VersionCombo), preselect ? c.versionWhenPreselecting : "Mes paramètres de jaws 2024");
      EXPECT_EQ(p.ui.IsEnabled(Control::BrowseButton), preselect && c.action == Action::CopyToFolder);
    }
  }
  // No row chosen: no action, the prompt as it was.
  Pages p;
  p.ui.SetText(Control::DestinationPrompt, "avant");
  p.ui.ClearRows(Control::ActionCombo);
  ReadActionPage(p.w);
  EXPECT_EQ(p.w.choices.action, Action::None);
  SetDestinationPrompt(p.w, true);
  EXPECT_EQ(p.ui.Text(Control::DestinationPrompt), "avant");
}

// The restart check box starts as the package wants it, and leaving the action page reads it as
// "ask at the end".
TEST(WizardPages, RestartCheckBoxFollowsThePackageFlag) {
  for (const std::int32_t flags : {0, 0x01, 0x2A}) {
    SCOPED_TRACE(flags);
    Pages p;
    p.session.package.info.packageFlags = flags;
    FillActionCombo(p.w);
    EXPECT_EQ(p.ui.At(Control::RestartCheckBox).checked, (flags & 1) != 0);
    ReadActionPage(p.w);
    EXPECT_EQ(p.w.choices.restart, (flags & 1) != 0 ? jaws::RestartChoice::AskIfRunning : jaws::RestartChoice::Never);
  }
}

TEST(WizardPages, TargetReadFromTheVersionLanguageAndFolder) {
  const std::string settings = "C:\\Users\\u\\AppData\\Roaming\\Freedom Scientific\\JAWS\\2024\\Settings\\";
  Pages p;
  p.ui.SelectRow(Control::LanguageCombo, 0);  // Américain
  ReadTarget(p.w);
  EXPECT_EQ(p.w.choices.target, (session::Target{0, "enu", ""}));
  jaws::JawsInstallation target = session::TargetInstallation(p.session, p.w.choices);
  EXPECT_EQ(target.language, "Américain");
  EXPECT_EQ(target.destinationFolder, settings + "enu\\");

  // The chosen folder takes the folder field as it is.
  p.ui.SelectRow(Control::VersionCombo, p.ui.RowCount(Control::VersionCombo) - 1);
  p.ui.SetText(Control::FolderField, "D:\\Copie\\");
  ReadTarget(p.w);
  target = session::TargetInstallation(p.session, p.w.choices);
  EXPECT_EQ(target.kind, jaws::InstallationKind::ChosenFolder);
  EXPECT_EQ(target.destinationFolder, "D:\\Copie\\");

  // An installation without language folders: the settings folder itself.
  p.session.installations[0].languages.clear();
  p.ui.SelectRow(Control::VersionCombo, 0);
  RefreshLanguageAndFolder(p.w);
  ReadTarget(p.w);
  EXPECT_EQ(session::TargetInstallation(p.session, p.w.choices).destinationFolder, settings);

  // A row that names no installation selects none.
  p.ui.At(Control::VersionCombo).rows[0].data = 99;
  ReadTarget(p.w);
  EXPECT_EQ(session::ChosenEntry(p.session, p.w.choices.target), nullptr);
  EXPECT_EQ(p.w.choices.target.installation, -1);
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
    p.session.runningJawsVersion = c.running;
    FillGroupCombo(p.w);
    EXPECT_EQ(p.ui.SelectedRow(Control::GroupCombo), c.expected) << c.running;
    EXPECT_EQ(SelectedGroup(p.w), c.expected);
    EXPECT_EQ(p.ui.Text(Control::AliasField), "app" + c.groups[static_cast<std::size_t>(c.expected)]);
  }

  // Two groups of one name stay apart: the row the user chose is kept.
  Pages twins({{"2024", "a"}, {"2024", "b"}, {"2020", "c"}});
  FillGroupCombo(twins.w);
  twins.ui.SelectRow(Control::GroupCombo, 1);
  FillGroupCombo(twins.w);
  EXPECT_EQ(twins.ui.SelectedRow(Control::GroupCombo), 1);
  EXPECT_EQ(SelectedGroup(twins.w), 1);
  EXPECT_EQ(twins.ui.Text(Control::AliasField), "b");
}

TEST(WizardPages, GroupComboOutOfStepIsReportedOnTheLogPage) {
  Pages p;
  p.w.currentPage = Control::GroupPage;
  p.ui.SetTitle("VeLu pour Bloc-notes");
  EXPECT_EQ(SelectedGroup(p.w), 0);  // the combo was never filled
  EXPECT_EQ(p.ui.At(Control::LogList).lines.back(), "! CroupList$()=2 and #GroupFileListG=0");
  EXPECT_TRUE(p.ui.IsVisible(Control::LogPage));
  EXPECT_TRUE(p.ui.IsVisible(Control::CancelButton));
  EXPECT_FALSE(p.ui.IsVisible(Control::BackButton));
  EXPECT_EQ(p.ui.title, "VeLu pour Bloc-notes");

  // A row not selected reads as the first.
  FillGroupCombo(p.w);
  p.ui.SelectRow(Control::GroupCombo, -1);
  EXPECT_EQ(SelectedGroup(p.w), 0);
  EXPECT_EQ(p.ui.SelectedRow(Control::GroupCombo), 0);
}

TEST(WizardPages, TypedAliasSurvivesRefillsAndReachesConfigNames) {
  Pages p;
  ReadActionPage(p.w);
  FillGroupCombo(p.w);
  p.w.choices.group = SelectedGroup(p.w);
  EnterPage(p.w, Control::FilePage);
  EXPECT_EQ(p.ui.Text(Control::AliasField), "notepad;bloc-notes");
  p.ui.SetText(Control::AliasField, "notepad;wordpad");

  // Everything that reads the group again: refills, the group page, the progress page.
  FillFileList(p.w, -1);
  GoBack(p.w);  // the group page
  GoNext(p.w);  // the file page
  GoNext(p.w);  // the progress page and its scan
  GoBack(p.w);
  GoBack(p.w);
  GoBack(p.w);  // the target page
  GoNext(p.w);  // the group combo filled again
  GoNext(p.w);
  EXPECT_EQ(p.w.currentPage, Control::FilePage);
  EXPECT_EQ(p.ui.Text(Control::AliasField), "notepad;wordpad");
  GoNext(p.w);  // leaving the file page gives the aliases to declare
  EXPECT_EQ(p.w.currentPage, Control::ProgressPage);
  EXPECT_EQ(p.w.choices.aliases, "notepad;wordpad");

  // What the alias update makes of it.
  p.fake.files.AddFile("C:\\J\\ConfigNames.Ini", "[ConfigNames]\r\nnotepad=Old\r\n");
  merge::AliasJob job;
  job.configNamesPath = "C:\\J\\ConfigNames.Ini";
  job.aliasField = p.w.choices.aliases;
  job.scriptName = "Notepad";
  job.backup.backupFolder = "C:\\J\\Bak\\Notepad\\";
  ASSERT_TRUE(merge::UpdateAliases(p.fake.files, p.session.log, job, false));
  EXPECT_EQ(p.fake.files.Content("C:\\J\\ConfigNames.Ini"), "[ConfigNames]\r\nnotepad=Notepad\r\nwordpad=Notepad\r\n");

  // Another group: its own aliases replace what was typed.
  GoBack(p.w);  // the file page
  GoBack(p.w);  // the group page
  p.ui.SelectRow(Control::GroupCombo, 1);
  GoNext(p.w);
  EXPECT_EQ(p.ui.Text(Control::AliasField), "notepad");
}

// Operations that only give back the outcome they were told to.
struct GivenOutcome final : OperationsHooks {
  session::Outcome outcome;
  int runs = 0;
  session::Outcome RunOperations(const session::Choices&, core::Questions&) override {
    ++runs;
    return outcome;
  }
  bool CheckForNewVersion(bool, core::Questions&) override { return false; }
};

// The action button: the run, then only « Fermer » usable, the focus on it (or on the progress
// list after a failure) before the box telling the outcome opens, so that the box gives it
// straight back there: from « Installer » to the control meant, never the window between.
TEST(WizardPages, TheOutcomeLeavesFermerFocusedAndTellsIt) {
  struct Case {
    std::vector<std::string> failed;
    Control focus;
    const char* title;
    std::string text;
  };
  const Case cases[] = {
      {{}, Control::CancelButton, "Info", "Toutes les opérations ont été éffectué avec succés !"},
      {{"- Erreur durant la compilation des scripts !\n"}, Control::ProgressList, "Erreur",
       "Des erreurs se sont produites : \n- Erreur durant la compilation des scripts !\n"
       "Les scripts risquent de ne pas fonctionner correctement."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Pages p;
    GivenOutcome operations;
    operations.outcome.failedSteps = c.failed;
    p.w.operations = &operations;
    EnterPage(p.w, Control::ProgressPage);
    p.ui.Focus(Control::ActionButton);  // where the user pressed Space
    // A focus still pending from the page's entry must not move the focus away afterwards.
    p.w.focus.pendingFocus = Control::ProgressList;
    p.w.focus.focusCountdown = 30;
    const std::size_t from = p.ui.focusHistory.size();
    RunOperations(p.w);

    EXPECT_EQ(std::vector<Control>(p.ui.focusHistory.begin() + static_cast<std::ptrdiff_t>(from), p.ui.focusHistory.end()),
              std::vector<Control>{c.focus});
    ASSERT_EQ(p.ui.messages.size(), 1u);
    EXPECT_EQ(p.ui.messages[0].title, c.title);
    EXPECT_EQ(p.ui.messages[0].text, c.text);
    EXPECT_EQ(p.ui.messages[0].buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(p.ui.messages[0].focusBefore, c.focus);
    EXPECT_TRUE(p.w.operationsDone);
    for (Control b : {Control::NextButton, Control::BackButton, Control::ActionButton})
      EXPECT_FALSE(p.ui.At(b).enabled) << static_cast<int>(b);
    EXPECT_TRUE(p.ui.At(Control::CancelButton).enabled);
    EXPECT_EQ(p.ui.At(Control::CancelButton).text, "Fermer");
    EXPECT_EQ(p.ui.focused, c.focus);
    EXPECT_EQ(p.w.focus.pageFocus, c.focus);
    EXPECT_EQ(p.w.focus.rememberedFocus, c.focus);
    EXPECT_EQ(p.w.focus.pendingFocus, Control::None);

    // One run per program run: the button again changes nothing.
    RunOperations(p.w);
    EXPECT_EQ(operations.runs, 1);
    EXPECT_EQ(p.ui.messages.size(), 1u);
  }
}

}  // namespace
}  // namespace velu::wizard
