// The wizard walked by keyboard from start to end, as a blind user would, on the fake platform.
#include <gtest/gtest.h>

#include "app_example_installer.h"
#include "app_package_builder.h"
#include "core/text.h"
#include "jaws_fake_layout.h"
#include "support/fixtures.h"
#include "wizard/dispatch.h"
#include "wizard/viewer.h"
#include "wizard_walk.h"

namespace velu::test {
namespace {

using platform::Command;
using platform::ControlAction;
namespace bt = core::buttons;

// Button sets are bit flags ORed together: the welcome page has no Back, and the progress page
// shows Action where the others show Next.
constexpr int kWelcome = bt::Help | bt::Next | bt::Cancel;
constexpr int kMiddle = bt::Help | bt::Next | bt::Back | bt::Cancel;
constexpr int kProgress = bt::Help | bt::Action | bt::Back | bt::Cancel;
// Window title expected on every wizard page; the viewer and log pages carry titles of their own.
const std::string kTitle = "VeLu pour Bloc-notes";
// Prefix of the user settings folder; the first walk expects it followed by
// "2020\\Settings\\fra\\" on the progress page.
const std::string kUser = "C:\\Users\\u\\AppData\\Roaming\\Freedom Scientific\\JAWS\\";

// Keeps only the text of each recorded row, in row order, so a whole list can be compared with one
// EXPECT_EQ.
std::vector<std::string> RowTexts(RecordingUi& ui, Control c) {
  std::vector<std::string> rows;
  for (const auto& r : ui.At(c).rows) rows.push_back(r.text);
  return rows;
}
// Checked state of each file row, in row order; for example {false, true, true, true} means only
// the first row is unticked.
std::vector<bool> Marks(RecordingUi& ui) {
  std::vector<bool> marks;
  for (const auto& r : ui.At(Control::FileList).rows) marks.push_back(r.checked);
  return marks;
}
// Joins a box's title and text with ": ", so an error box compares as one string such as "Erreur:
// Le mot de passe est Incorrect !".
std::string MessageOf(const RecordingUi::Message& m) { return m.title + ": " + m.text; }

// The simulated JAWS machine: 2024 and 2020 with user and shared settings, 10.0, 5.0; JAWS 2020
// runs.
struct Machine {
  FakePlatform fake;
  // Filled by the operations from MakeFakeOperations in the first walk; it stays empty until the
  // action button is really clicked.
  std::vector<std::string> operations;
  // Each version gets two language lists: user settings first, shared settings second. 10.0 and
  // 5.0 have no shared settings.
  Machine() {
    AddJawsVersion(fake, {"2024", {"fra", "enu", "deu"}, {"fra", "enu", "deu"}});
    AddJawsVersion(fake, {"2020", {"fra", "enu", "deu"}, {"fra", "enu", "deu"}});
    AddJawsVersion(fake, {"10.0", {"fra", "enu"}, {}});
    AddJawsVersion(fake, {"5.0", {"fra"}, {}});
    // A process running from the 2020 program folder is why the target page preselects the running
    // 2020 settings and the group combo preselects "Jaws 2020".
    fake.processes.AddRunning(412, "jfw.exe", ProgramFolder("2020"));
  }
};

// State Walk must find before the first step: page, button set, a list of controls and title.
const Expect kWelcomePage{Control::WelcomePage, kWelcome, {Control::WelcomeText, Control::NextButton}, kTitle};
const Expect kFilePage{Control::FilePage, kMiddle, {Control::FileList}, kTitle};
const Expect kProgressPage{Control::ProgressPage, kProgress, {Control::ProgressList}, kTitle};
// For steps that leave the wizard where it was: an empty control list, with the title defaulting
// to kTitle.
Expect Unchanged(Control page, int buttons, const std::string& title = kTitle) { return {page, buttons, {}, title}; }

// Full title and text of the box raised when the scan finds a sensitive function; it is expected
// again each time the progress page is entered with the merge file.
const std::string kAttention =
    "Attention: Detection de l'utilisation de fonction sensible à la sécurité.\nEtes-vous sur de l'intégrité de "
    "ces scripts ?";

// Walk plays the steps in order on one fake machine, so each expectation sees everything earlier
// steps left behind; moving a step changes what the later ones must expect.
TEST(WizardWalk, ExamplePackInstalledAfterBackupWithHelpViewerPasswordAndLog) {
  Machine m;
  // The package is placed in the running executable's own file, which is where the wizard reads it
  // from.
  m.fake.files.AddFile(m.fake.shell.executable, ExampleInstaller());
  // The script on disk is Windows-1252 and the viewer shows UTF-8, so it is converted before the
  // comparison at the "Visualiser" step.
  const std::string script2024 = text::Cp1252ToUtf8(ReadText(SourcePath("examples/notepad/2024/Notepad.jss")));
  // The 2024 group's rows; the optional first row is the only one that starts unticked.
  const std::vector<std::string> rows2024 = {
      "Notepad.jkm, optionnel", "Notepad.jsm", "Notepad.jss, A compiler en premier",
      "Notepad.velumerge.jss, Autoriser l'association avec le Default.JSS et compiler en 0ème"};

  const std::vector<Step> steps = {
      {"Alt+S", kAltS, {Control::ActionPage, kMiddle, {Control::ActionCombo}, kTitle},
       [](RecordingUi& ui) {
         // Default action is the install after backup, with the restart box already checked.
         EXPECT_EQ(ui.Text(Control::ActionCombo), "Installer les fichiers après la sauvegarde des anciens scrips");
         EXPECT_TRUE(ui.IsChecked(Control::RestartCheckBox));
       }},
      {"Enter", kEnter, {Control::TargetPage, kMiddle, {Control::VersionCombo}, kTitle},
       [](RecordingUi& ui) {
         EXPECT_EQ(ui.Text(Control::DestinationPrompt), "Sélectionner le dossier d'installation : ");
         // Preselected from the process registered in Machine: the running version's user
         // settings, not the newest version.
         EXPECT_EQ(ui.Text(Control::VersionCombo), "Mes paramètres de jaws 2020 en fonctionnement");
         EXPECT_EQ(ui.Text(Control::LanguageCombo), "Français");
       }},
      {"Alt+S", kAltS, {Control::GroupPage, kMiddle, {Control::GroupExplanation, Control::GroupCombo}, kTitle},
       [](RecordingUi& ui) {
         EXPECT_EQ(RowTexts(ui, Control::GroupCombo), (std::vector<std::string>{"Jaws 2024", "Jaws 2020"}));
         EXPECT_EQ(ui.Text(Control::GroupCombo), "Jaws 2020");  // made for the running JAWS
         EXPECT_TRUE(ui.messages.empty());                       // user settings: no warning
       }},
      {"arrow up to Jaws 2024", Choose(Control::GroupCombo, 0), Unchanged(Control::GroupPage, kMiddle)},
      {"Enter", kEnter, kFilePage,
       [&](RecordingUi& ui) {
         // The heading names the group chosen on the previous page (2024), not the destination
         // version (2020).
         EXPECT_EQ(ui.Text(Control::FileListHeading), "Groupe de fichiers scripts, de Jaws 2024, à installer");
         EXPECT_EQ(RowTexts(ui, Control::FileList), rows2024);
         EXPECT_EQ(Marks(ui), (std::vector<bool>{false, true, true, true}));
         EXPECT_EQ(ui.SelectedRow(Control::FileList), 0);
         // Prefilled with the group's alias, and editable because this is an install.
         EXPECT_EQ(ui.Text(Control::AliasField), "notepad;bloc-notes");
         EXPECT_TRUE(ui.IsEnabled(Control::AliasField));
       }},
      {"Space unticks Notepad.jss", SpaceOnFile(2), Unchanged(Control::FilePage, kMiddle)},
      {"F1", kF1, {Control::ViewerPage, bt::Back, {Control::ViewerText}, "VeLu - Aide "},
       [](RecordingUi& ui) {
         // Help text follows the page F1 was pressed on, here the file page, not the viewer that
         // shows it.
         EXPECT_EQ(ui.Text(Control::ViewerText), wizard::HelpFor({}, Control::FilePage, "VeLu"));
         EXPECT_EQ(ui.Text(Control::ViewerCaption), "Source");
         EXPECT_EQ(ui.Text(Control::ViewerNameField), "Aide logicielle");
       }},
      {"Alt+P back from help", kAltP, kFilePage,
       [](RecordingUi& ui) { EXPECT_EQ(Marks(ui), (std::vector<bool>{false, true, false, true})); }},
      {"Alt+P", kAltP, {Control::GroupPage, kMiddle, {Control::GroupExplanation, Control::GroupCombo}, kTitle},
       [](RecordingUi& ui) { EXPECT_EQ(ui.Text(Control::GroupCombo), "Jaws 2024"); }},
      {"Enter", kEnter, kFilePage,
       [](RecordingUi& ui) { EXPECT_EQ(Marks(ui), (std::vector<bool>{false, true, false, true})); }},
      {"an alias typed", Type(Control::AliasField, "notepad;wordpad"), Unchanged(Control::FilePage, kMiddle)},
      {"arrow down to Notepad.jss", SelectFile(2), Unchanged(Control::FilePage, kMiddle)},
      {"Applications key", kApplications, Unchanged(Control::FilePage, kMiddle),
       [](RecordingUi& ui) {
         // One menu has been recorded so far; each Applications key or Shift+F10 press adds
         // another.
         ASSERT_EQ(ui.menus.size(), 1u);
         const auto& items = ui.menus.back();
         ASSERT_EQ(items.size(), 4u);
         EXPECT_EQ(items[0].text, "Visualiser");
         // The second item carries no command.
         EXPECT_EQ(items[1].command, Command::None);
         EXPECT_EQ(items[2].text, "Ne pas compiler");
         EXPECT_TRUE(items[2].enabled);
         EXPECT_EQ(items[3].text, "Ne pas autoriser l'association avec le Default.JSS");
         // The association toggle is disabled on this row while the compile toggle is enabled.
         EXPECT_FALSE(items[3].enabled);
         EXPECT_EQ(ui.menuOffsets.back(), (std::pair<int, int>{10, 10}));
       }},
      {"menu: Ne pas compiler", MenuChoice(Command::ToggleCompile), Unchanged(Control::FilePage, kMiddle),
       [](RecordingUi& ui) {
         // The toggle rewrites only the row's text: selection and marks stay as they were.
         EXPECT_EQ(ui.RowText(Control::FileList, 2), "Notepad.jss, Ne pas compiler");
         EXPECT_EQ(ui.SelectedRow(Control::FileList), 2);
         EXPECT_EQ(Marks(ui), (std::vector<bool>{false, true, false, true}));
       }},
      {"Shift+F10", kShiftF10, Unchanged(Control::FilePage, kMiddle),
       [](RecordingUi& ui) { EXPECT_EQ(ui.menus.back()[2].text, "A compiler"); }},
      {"menu: Visualiser", MenuChoice(Command::ViewFile),
       {Control::ViewerPage, bt::Back, {Control::ViewerText}, "VeLu - Visualisation de fichier"},
       [&](RecordingUi& ui) {
         // The viewer opens the internal file of the selected row, row 2.
         EXPECT_EQ(ui.Text(Control::ViewerCaption), "Fichier interne :");
         EXPECT_EQ(ui.Text(Control::ViewerNameField), "Notepad.jss");
         EXPECT_EQ(ui.Text(Control::ViewerText), script2024);
       }},
      {"Alt+P back from the file", kAltP, kFilePage,
       [](RecordingUi& ui) {
         // Going back from the viewer keeps the typed alias.
         EXPECT_EQ(ui.Text(Control::AliasField), "notepad;wordpad");
         EXPECT_EQ(ui.SelectedRow(Control::FileList), 2);  // the row the user viewed
       }},
      {"Alt+F2, a wrong password", kAltF2, Unchanged(Control::FilePage, kMiddle),
       [&](RecordingUi& ui) {
         // The first queued answer differs from the accepted one only in letter case, and it is
         // refused with one error box.
         ASSERT_EQ(ui.messages.size(), 1u);
         EXPECT_EQ(MessageOf(ui.messages[0]), "Erreur: Le mot de passe est Incorrect !");
         // The box came up while the file list had the focus.
         EXPECT_EQ(ui.messages[0].focusBefore, Control::FileList);
         // Each text question records its title and prompt.
         EXPECT_EQ(ui.asks.back(), (std::pair<std::string, std::string>{"Protection des fichiers",
                                                                        "Saisissez le mot de passe"}));
         // Still four rows: the refused password unlocked nothing.
         EXPECT_EQ(RowTexts(ui, Control::FileList).size(), 4u);
       }},
      {"Alt+F2, the password", kAltF2, Unchanged(Control::FilePage, kMiddle),
       [](RecordingUi& ui) {
         // Still one box: the accepted password shows none.
         EXPECT_EQ(ui.messages.size(), 1u);
         // The unlocked file is appended as a fifth row at index 4.
         EXPECT_EQ(ui.RowText(Control::FileList, 4), "NotepadDev.jss, A compiler en 2ème");
         // The unlocked file comes checked; the user's marks stay.
         EXPECT_EQ(Marks(ui), (std::vector<bool>{false, true, false, true, true}));
         // Unlocking leaves the selection on the row the user was on.
         EXPECT_EQ(ui.SelectedRow(Control::FileList), 2);
       }},
      {"Ctrl+A", kCtrlA, Unchanged(Control::FilePage, kMiddle),
       [](RecordingUi& ui) { EXPECT_EQ(Marks(ui), std::vector<bool>(5, true)); }},
      {"Alt+F1", kAltF1, {Control::LogPage, bt::Back, {Control::LogList}, "VeLu - Log"}},
      {"F1 on the log page", kF1, {Control::ViewerPage, bt::Back, {Control::ViewerText}, "VeLu - Aide "},
       [](RecordingUi& ui) {
         // F1 on the log page still gives the file page's help, the wizard page under the log.
         EXPECT_EQ(ui.Text(Control::ViewerText), wizard::HelpFor({}, Control::FilePage, "VeLu"));
       }},
      {"Alt+P", kAltP, kFilePage,
       [](RecordingUi& ui) {
         // Log and help leave the file page's marks and alias as they were.
         EXPECT_EQ(Marks(ui), std::vector<bool>(5, true));
         EXPECT_EQ(ui.Text(Control::AliasField), "notepad;wordpad");
       }},
      {"Enter", kEnter, kProgressPage,
       [](RecordingUi& ui) {
         // The second box; the first was the password error.
         ASSERT_EQ(ui.messages.size(), 2u);
         EXPECT_EQ(MessageOf(ui.messages[1]), kAttention);
         // On the page it warns about, its text focused: the focus comes straight back there.
         EXPECT_EQ(ui.messages[1].focusBefore, Control::ProgressList);
         // The action button's label follows the chosen action: "Installer" here, "Copier" for the
         // copy.
         EXPECT_EQ(ui.Text(Control::ActionButton), "Installer");
         // The destination lines give the version choice with its language, then the folder: the
         // 2020 settings, although the group is 2024's. The scan's findings end the list.
         const std::vector<std::string> expected = {
             "* Déscription du groupe de fichiers scripts :",
             " Pour l'application : Bloc-notes 11",
             " Version : 1.2",
             " Auteur  : Élise Martin",
             " Fonctionnant avec Jaws 2024",
             "",
             "* Dossier de destination : ",
             " Mes paramètres de jaws 2020 en fonctionnement, Français",
             " " + kUser + "2020\\Settings\\fra\\",
             "",
             "* Installer les fichiers après la sauvegarde des anciens scrips",
             "",
             "",
             "- Adaptation de fonctions sensible à la sécurité par Notepad.velumerge.jss",
             "Function KeyPressedEvent",
             "Function KeyPressedEvent",
             "Function KeyPressedEvent",
             ""};
         // The whole list is compared, so any added or missing line fails.
         EXPECT_EQ(ui.At(Control::ProgressList).lines, expected);
       }},
      {"Enter on the progress page", kEnter, Unchanged(Control::ProgressPage, kProgress)},
      {"Alt+P", kAltP, kFilePage},
      {"Alt+S: the scan again", kAltS, kProgressPage,
       [](RecordingUi& ui) {
         // Entering the progress page again runs the scan again and raises one more warning.
         ASSERT_EQ(ui.messages.size(), 3u);
         EXPECT_EQ(MessageOf(ui.messages[2]), kAttention);
         // The list is rebuilt from its first line, not appended to.
         EXPECT_EQ(ui.At(Control::ProgressList).lines[0], "* Déscription du groupe de fichiers scripts :");
       }},
      {"Escape on the action button", Touch(Control::ActionButton), Unchanged(Control::ProgressPage, kProgress),
       [&](RecordingUi&) { EXPECT_TRUE(m.operations.empty()); }},
      {"Space on the action button", Click(Control::ActionButton),
       {Control::ProgressPage, bt::Help | bt::Cancel, {Control::CancelButton}, kTitle},
       [&](RecordingUi& ui) {
         // Only the click runs the operations; the earlier Touch left them empty.
         EXPECT_EQ(m.operations, std::vector<std::string>{"run"});
         // After the run, Cancel becomes "Fermer", and only Help and Cancel remain in the button
         // set.
         EXPECT_EQ(ui.Text(Control::CancelButton), "Fermer");
         // The outcome told once « Fermer » has the focus: the box gives it straight back there.
         ASSERT_EQ(ui.messages.size(), 4u);
         // The fourth box, with the outcome of the run.
         EXPECT_EQ(MessageOf(ui.messages[3]), "Info: Toutes les opérations ont été éffectué avec succés !");
         EXPECT_EQ(ui.messages[3].focusBefore, Control::CancelButton);
       }},
      {"Alt+P after the run", kAltP, Unchanged(Control::ProgressPage, bt::Help | bt::Cancel)},
      {"F1", kF1, {Control::ViewerPage, bt::Back, {Control::ViewerText}, "VeLu - Aide "},
       [](RecordingUi& ui) {
         // Help here is the progress page's own.
         EXPECT_EQ(ui.Text(Control::ViewerText), wizard::HelpFor({}, Control::ProgressPage, "VeLu"));
       }},
      {"Alt+P", kAltP, {Control::ProgressPage, bt::Cancel, {Control::ProgressList}, kTitle},
       [&](RecordingUi& ui) {
         EXPECT_EQ(ui.messages.size(), 4u);  // no scan once the operations ran
         // The list now ends with the start-of-operations header instead of the scan output.
         EXPECT_EQ(ui.At(Control::ProgressList).lines.back(), "*** Début des opérations ");
         // Coming back did not run the operations a second time.
         EXPECT_EQ(m.operations, std::vector<std::string>{"run"});
       }},
      {"Fermer", Click(Control::CancelButton), Unchanged(Control::ProgressPage, bt::Cancel)},
  };
  // Consumed in order by the two Alt+F2 steps: the first answer is refused, the second accepted.
  m.fake.ui.textAnswers = {"clé-2024", "Clé-2024"};
  // MakeFakeOperations records each run into m.operations, which the steps above check.
  EXPECT_EQ(Walk(m.fake, kWelcomePage, steps, MakeFakeOperations(m.operations)), 0);
  EXPECT_EQ(m.fake.clock.sleeps.back(), 2000u);  // the pause after the wrong password
}

// A pack with one group, so that the group page never shows.
PackageBuilder OneGroupPack() {
  // Only one group is declared, so the wizard goes from the target page straight to the file page
  // and back.
  PackageBuilder b;
  b.info.applicationName = "Bloc-notes";
  b.info.applicationVersion = "11";
  b.info.scriptVersion = "2.0";
  b.info.author = "A";
  // With this flag, the copy walk expects the author line as " Auteur officiel : A" on the
  // progress page.
  b.info.packageFlags = package::package_flags::Certified;
  b.groups = {{"2024", "notepad"}};
  // The rows come back as Notepad.jss, Notepad.velumerge.jss, Lisez-moi.txt, not in declaration
  // order. The optional text file is unticked and, placed outside the script folder, shows its
  // destination.
  b.files = {{"Notepad.jss", "%JawsScriptPath%\\", 0, 1, package::file_flags::Compile, "Script A ()\r\nEndScript\r\n"},
             {"Lisez-moi.txt", "%MyDoc%\\Notepad\\", 0, 0, package::file_flags::Optional, "Bonjour"},
             {"Notepad.velumerge.jss", "%JawsScriptPath%\\", 0, 2, package::file_flags::AssociateDefaultJss,
              ";merge_tag N\r\n;merge_addendscript SayLine SayString (\"x\")\r\n"}};
  return b;
}

TEST(WizardWalk, CopyToAChosenFolderThenInstallIntoSharedSettings) {
  Machine m;
  // The package goes into the executable's own file, as in the first walk.
  m.fake.files.AddFile(m.fake.shell.executable, OneGroupPack().Build());
  // Answer for the one Parcourir click below.
  m.fake.ui.folderAnswers = {"D:\\Scripts\\"};
  // Full text of the box shown when a shared settings folder is chosen; it is expected each time
  // the target page is left that way.
  const std::string info =
      "Info: Vous avez selectionné un dossier de paramètres partagés.\nLes modifications vont affecter les "
      "fonctionnalités \n de tous les utilisateurs de cet ordinateur !";
  const std::vector<Step> steps = {
      {"Tab onto Suivant", Touch(Control::NextButton), Unchanged(Control::WelcomePage, kWelcome)},
      {"Escape on Annuler", Touch(Control::CancelButton), Unchanged(Control::WelcomePage, kWelcome)},
      {"Alt+S", kAltS, {Control::ActionPage, kMiddle, {Control::ActionCombo}, kTitle}},
      {"arrow down to the copy", Choose(Control::ActionCombo, 2), Unchanged(Control::ActionPage, kMiddle)},
      {"Enter", kEnter, {Control::TargetPage, kMiddle, {Control::VersionCombo}, kTitle},
       [](RecordingUi& ui) {
         // In copy mode, the prompt and the preselected entry change, and the language combo is
         // disabled.
         EXPECT_EQ(ui.Text(Control::DestinationPrompt), "Sélectionner le dossier pour la copie : ");
         EXPECT_EQ(ui.Text(Control::VersionCombo), "Choix d'un dossier");
         EXPECT_TRUE(ui.IsEnabled(Control::BrowseButton) && ui.IsEnabled(Control::FolderField));
         EXPECT_FALSE(ui.IsEnabled(Control::LanguageCombo));
       }},
      {"Parcourir", Click(Control::BrowseButton), Unchanged(Control::TargetPage, kMiddle),
       [](RecordingUi& ui) {
         // Each folder question records its title and starting folder.
         EXPECT_EQ(ui.folderAsks.back(), (std::pair<std::string, std::string>{"Choix du dossier : ",
                                                                             "C:\\Users\\u\\Downloads\\"}));
         // The queued folder answer lands in the folder field.
         EXPECT_EQ(ui.Text(Control::FolderField), "D:\\Scripts\\");
       }},
      {"Enter: no group page", kEnter, kFilePage,
       [](RecordingUi& ui) {
         // The heading ends in "à copier" for a copy and "à installer" for an install.
         EXPECT_EQ(ui.Text(Control::FileListHeading), "Groupe de fichiers scripts, de Jaws 2024, à copier");
         EXPECT_EQ(RowTexts(ui, Control::FileList),
                   (std::vector<std::string>{"Notepad.jss", "Notepad.velumerge.jss", "Lisez-moi.txt, dans %MyDoc%\\Notepad"}));
         EXPECT_EQ(Marks(ui), (std::vector<bool>{true, true, false}));
         // The alias field is disabled for a copy, while its label stays enabled.
         EXPECT_FALSE(ui.IsEnabled(Control::AliasField));
         EXPECT_TRUE(ui.IsEnabled(Control::AliasLabel));
       }},
      {"Enter", kEnter, kProgressPage,
       [](RecordingUi& ui) {
         EXPECT_TRUE(ui.messages.empty());  // nothing sensitive in this merge file
         EXPECT_EQ(ui.Text(Control::ActionButton), "Copier");
         const std::vector<std::string>& lines = ui.At(Control::ProgressList).lines;
         // Twelve lines in all, like the install below; only the destination and action lines
         // differ.
         ASSERT_EQ(lines.size(), 12u);
         EXPECT_EQ(lines[3], " Auteur officiel : A");
         // With the language combo disabled, the version line ends in an empty language.
         EXPECT_EQ(lines[7], " Choix d'un dossier, ");
         EXPECT_EQ(lines[8], " D:\\Scripts\\");
         EXPECT_EQ(lines[10], "* Copier les fichiers dans un dossier");
       }},
      {"Alt+P", kAltP, kFilePage},
      {"Alt+P: straight to the target page", kAltP, {Control::TargetPage, kMiddle, {Control::VersionCombo}, kTitle}},
      {"Alt+P", kAltP, {Control::ActionPage, kMiddle, {Control::ActionCombo}, kTitle}},
      {"arrow up to the plain install", Choose(Control::ActionCombo, 0), Unchanged(Control::ActionPage, kMiddle)},
      {"Enter", kEnter, {Control::TargetPage, kMiddle, {Control::VersionCombo}, kTitle},
       [](RecordingUi& ui) {
         EXPECT_EQ(ui.Text(Control::DestinationPrompt), "Sélectionner le dossier d'installation : ");
         // Switching back to install keeps the folder choice rather than preselecting a running
         // version.
         EXPECT_EQ(ui.Text(Control::VersionCombo), "Choix d'un dossier");  // kept, not preselected
       }},
      {"Shift+Tab, Space on the shared folders box", Click(Control::SharedFoldersCheckBox),
       Unchanged(Control::TargetPage, kMiddle),
       [](RecordingUi& ui) {
         // Ticking the shared box makes the combo longer but keeps the current choice.
         EXPECT_EQ(ui.RowCount(Control::VersionCombo), 7);
         EXPECT_EQ(ui.Text(Control::VersionCombo), "Choix d'un dossier");
       }},
      {"arrow to the shared 2024 settings", Choose(Control::VersionCombo, 1), Unchanged(Control::TargetPage, kMiddle),
       [](RecordingUi& ui) {
         EXPECT_EQ(ui.Text(Control::VersionCombo), "Paramètres partagés de jaws 2024");
         EXPECT_EQ(ui.Text(Control::LanguageCombo), "Français");
         // Browse is disabled once a settings folder is chosen instead of a free folder.
         EXPECT_FALSE(ui.IsEnabled(Control::BrowseButton));
       }},
      {"Enter: the shared settings warning", kEnter, kFilePage,
       [&](RecordingUi& ui) {
         // The warning comes when leaving the target page, before the file page is usable.
         ASSERT_EQ(ui.messages.size(), 1u);
         EXPECT_EQ(MessageOf(ui.messages[0]), info);
         // On the page the user goes on to, its list focused: the focus comes straight back there.
         EXPECT_EQ(ui.messages[0].focusBefore, Control::FileList);
         // The alias becomes editable again because this is an install.
         EXPECT_TRUE(ui.IsEnabled(Control::AliasField));
         EXPECT_EQ(RowTexts(ui, Control::FileList),
                   (std::vector<std::string>{
                       "Notepad.jss, A compiler en premier",
                       "Notepad.velumerge.jss, Autoriser l'association avec le Default.JSS et compiler en 2ème",
                       "Lisez-moi.txt, optionnel, dans %MyDoc%\\Notepad"}));
       }},
      {"Alt+P", kAltP, {Control::TargetPage, kMiddle, {Control::VersionCombo}, kTitle}},
      {"Enter: the warning again", kEnter, kFilePage,
       [&](RecordingUi& ui) {
         // The warning is repeated each time, not shown just once.
         ASSERT_EQ(ui.messages.size(), 2u);
         EXPECT_EQ(MessageOf(ui.messages[1]), info);
       }},
      {"Enter", kEnter, kProgressPage,
       [](RecordingUi& ui) {
         EXPECT_EQ(ui.Text(Control::ActionButton), "Installer");
         const std::vector<std::string>& lines = ui.At(Control::ProgressList).lines;
         ASSERT_EQ(lines.size(), 12u);
         EXPECT_EQ(lines[7], " Paramètres partagés de jaws 2024, Français");
         // Shared settings resolve under C:\ProgramData, not under the user's roaming folder.
         EXPECT_EQ(lines[8], " C:\\ProgramData\\Freedom Scientific\\JAWS\\2024\\Settings\\fra\\");
       }},
      {"Escape on Annuler", Touch(Control::CancelButton), Unchanged(Control::ProgressPage, kProgress)},
      {"Annuler", Click(Control::CancelButton), Unchanged(Control::ProgressPage, kProgress)},
  };
  // No operations factory is passed; these walks end before any action runs.
  EXPECT_EQ(Walk(m.fake, kWelcomePage, steps), 0);
}

// An alias that cannot be written into ConfigNames.Ini, from a careless package or typed, is
// refused on the file page: a box names it and its character, the page stays, the focus is in
// the alias field. The copy declares no alias and goes on.
TEST(WizardWalk, AnAliasThatCannotBeWrittenIsRefusedOnTheFilePage) {
  Machine m;
  PackageBuilder pack = OneGroupPack();
  // The group alias gets a second entry containing a square bracket.
  pack.groups[0].alias = "notepad;[Bloc-notes]";
  m.fake.files.AddFile(m.fake.shell.executable, pack.Build());
  // Sentence appended to every refusal box below.
  const std::string rule = "\nUn alias ne peut contenir ni crochet, ni signe égal, ni caractère de contrôle.";
  // Refusal keeps the file page and puts the focus on the alias field.
  const Expect refused{Control::FilePage, kMiddle, {Control::AliasField}, kTitle};
  const std::vector<Step> steps = {
      {"Alt+S", kAltS, {Control::ActionPage, kMiddle, {Control::ActionCombo}, kTitle}},
      {"Enter", kEnter, {Control::TargetPage, kMiddle, {Control::VersionCombo}, kTitle}},
      {"Enter", kEnter, kFilePage},
      {"Enter: the package's alias refused", kEnter, refused,
       [&](RecordingUi& ui) {
         ASSERT_EQ(ui.messages.size(), 1u);
         EXPECT_EQ(MessageOf(ui.messages[0]),
                   "Erreur: L'alias \"[Bloc-notes]\" contient le caractère \"[\" qui n'est pas autorisé !" + rule);
         // The refusal is also written to the log list.
         EXPECT_EQ(ui.At(Control::LogList).lines.back(),
                   "! Refused alias [Bloc-notes] : a character an ini key cannot hold");
       }},
      {"an equals sign typed", Type(Control::AliasField, "notepad;bloc=notes"), Unchanged(Control::FilePage, kMiddle)},
      {"Alt+S", kAltS, refused,
       [&](RecordingUi& ui) {
         ASSERT_EQ(ui.messages.size(), 2u);
         // Alt+S is checked the same way as Enter, since both move forward.
         EXPECT_EQ(ui.messages[1].text,
                   "L'alias \"bloc=notes\" contient le caractère \"=\" qui n'est pas autorisé !" + rule);
       }},
      {"a tab pasted", Type(Control::AliasField, "bloc\tnotes"), Unchanged(Control::FilePage, kMiddle)},
      {"Enter", kEnter, refused,
       [&](RecordingUi& ui) {
         // A control character is named by kind, not printed as the character.
         EXPECT_EQ(ui.messages.back().text,
                   "L'alias \"bloc\tnotes\" contient un caractère de contrôle qui n'est pas autorisé !" + rule);
       }},
      {"corrected", Type(Control::AliasField, "notepad; bloc-notes"), Unchanged(Control::FilePage, kMiddle)},
      {"Enter", kEnter, kProgressPage, [](RecordingUi& ui) { EXPECT_EQ(ui.messages.size(), 3u); }},
      // The copy leaves the alias field aside: whatever it holds, the page goes on.
      {"Alt+P", kAltP, kFilePage},
      {"the bad alias again", Type(Control::AliasField, "[x]"), Unchanged(Control::FilePage, kMiddle)},
      {"Alt+P", kAltP, {Control::TargetPage, kMiddle, {Control::VersionCombo}, kTitle}},
      {"Alt+P", kAltP, {Control::ActionPage, kMiddle, {Control::ActionCombo}, kTitle}},
      {"arrow down to the copy", Choose(Control::ActionCombo, 2), Unchanged(Control::ActionPage, kMiddle)},
      {"Enter", kEnter, {Control::TargetPage, kMiddle, {Control::VersionCombo}, kTitle}},
      {"Enter", kEnter, kFilePage, [](RecordingUi& ui) { EXPECT_EQ(ui.Text(Control::AliasField), "[x]"); }},
      {"Enter", kEnter, kProgressPage, [](RecordingUi& ui) { EXPECT_EQ(ui.messages.size(), 3u); }},
      {"Annuler", Click(Control::CancelButton), Unchanged(Control::ProgressPage, kProgress)},
  };
  // Left empty: no step here clicks Parcourir.
  m.fake.ui.folderAnswers = {};
  EXPECT_EQ(Walk(m.fake, kWelcomePage, steps), 0);
}

TEST(WizardWalk, EveryCommandHasItsKeyInTheShortcutTable) {
  Machine m;
  m.fake.files.AddFile(m.fake.shell.executable, OneGroupPack().Build());
  // Main runs with the fake platform; the fake UI records each shortcut it registers.
  platform::Platform p = m.fake.Get();
  app::Main(p);
  using platform::Key;
  namespace mod = platform::modifiers;
  // The vector comparison checks order as well as content. Enter and Alt+S both map to Next, and
  // Applications and Shift+F10 both open the context menu.
  const std::vector<std::tuple<Key, int, Command>> expected = {
      {Key::F1, mod::Alt, Command::ShowLog},       {Key::A, mod::Ctrl, Command::CheckAll},
      {Key::S, mod::Alt, Command::Next},           {Key::P, mod::Alt, Command::Back},
      {Key::Applications, mod::None, Command::ShowContextMenu},
      {Key::F10, mod::Shift, Command::ShowContextMenu},
      {Key::F1, mod::None, Command::Help},         {Key::Enter, mod::None, Command::Next},
      {Key::F2, mod::Alt, Command::EnterPassword}};
  std::vector<std::tuple<Key, int, Command>> registered;
  // Reduced to key, modifiers and command so the tuples compare directly.
  for (const platform::Shortcut& s : m.fake.ui.shortcuts) registered.emplace_back(s.key, s.modifiers, s.command);
  EXPECT_EQ(registered, expected);
}

}  // namespace
}  // namespace velu::test
