// The wizard in English: which language the program speaks (Windows' display language, the
// package's choice, /ui= on the command line), and the whole walk by keyboard in English on the
// fake platform, with the program's own operations.
#include <gtest/gtest.h>

#include "app_example_installer.h"
#include "app_package_builder.h"
#include "core/texts.h"
#include "jaws_fake_layout.h"
#include "support/fixtures.h"
#include "wizard/viewer.h"
#include "wizard_walk.h"

namespace velu::test {
namespace {

using platform::Command;
namespace bt = core::buttons;
namespace mod = platform::modifiers;

// Windows display language identifiers, as put in `fake.shell.displayLanguage`.
constexpr std::uint16_t kEnglishUs = 0x0409;
constexpr std::uint16_t kFrenchCanada = 0x0C0C;

// A one-group package with one compiled script; `flags` carries the package's installer-language
// bits.
PackageBuilder SmallPack(std::int32_t flags) {
  PackageBuilder b;
  b.info.applicationName = "Notepad";
  b.info.packageFlags = flags;
  b.groups = {{"2024", "notepad"}};
  b.files = {{"Notepad.jss", "%JawsScriptPath%\\", 0, 1, package::file_flags::Compile, "Script A ()\r\nEndScript\r\n"}};
  return b;
}

// The language the program speaks, seen where the user meets it first: the title, the first
// button, the shortcut for Next.
TEST(WizardLanguage, WindowsTimesPackageTimesCommandLine) {
  using package::package_flags::InstallerLanguageAuto;
  using package::package_flags::InstallerLanguageEnglish;
  struct Case {
    std::uint16_t windows;
    std::int32_t packageFlags;
    std::vector<std::string> arguments;
    // Whether the title, the Next button, the file list heading and the Next shortcut come out in
    // English.
    bool english;
  };
  const Case cases[] = {
      // A package of today (no language bit): French whatever Windows speaks.
      {0x040C, 0, {}, false},
      {kEnglishUs, 0, {}, false},
      // "auto": Windows' language, any French region being French.
      {kFrenchCanada, InstallerLanguageAuto, {}, false},
      {kEnglishUs, InstallerLanguageAuto, {}, true},
      {0x0407, InstallerLanguageAuto, {}, true},  // German Windows: English
      // "en".
      {0x040C, InstallerLanguageEnglish, {}, true},
      // /ui= wins over both, whatever its case; the last one given counts; others are ignored.
      {0x040C, 0, {"/ui=en"}, true},
      {kEnglishUs, InstallerLanguageEnglish, {"/UI=FR"}, false},
      {kEnglishUs, InstallerLanguageAuto, {"/ui=fr"}, false},
      {0x040C, InstallerLanguageAuto, {"/ui=en", "/ui=fr"}, false},
      {kEnglishUs, InstallerLanguageAuto, {"/ui=de", "other"}, true},
  };
  for (const Case& c : cases) {
    // The trace shows only the first argument, which is enough to tell the cases apart.
    SCOPED_TRACE(std::to_string(c.windows) + " " + std::to_string(c.packageFlags) + " " +
                 (c.arguments.empty() ? "" : c.arguments.front()));
    FakePlatform fake;
    fake.shell.displayLanguage = c.windows;
    fake.shell.arguments = c.arguments;
    fake.files.AddFile(fake.shell.executable, SmallPack(c.packageFlags).Build());
    platform::Platform p = fake.Get();
    EXPECT_EQ(app::Main(p), 0);
    // The title is built from the package's application name in the language chosen.
    EXPECT_EQ(fake.ui.title, c.english ? "VeLu for Notepad" : "VeLu pour Notepad");
    EXPECT_EQ(fake.ui.At(Control::NextButton).text, c.english ? "&Next" : "&Suivant");
    EXPECT_EQ(fake.ui.At(Control::FileList).text, c.english ? "File" : "Résumé");
    // The Next shortcut follows the language: Alt+N in English, Alt+S in French.
    const platform::Key next = c.english ? platform::Key::N : platform::Key::S;
    bool found = false;
    // Looks for that key with Alt alone bound to Next, among every shortcut registered.
    for (const platform::Shortcut& s : fake.ui.shortcuts)
      found = found || (s.key == next && s.modifiers == mod::Alt && s.command == Command::Next);
    EXPECT_TRUE(found);
  }
}

// Before the package is read only Windows and /ui= speak: the script manager's box, and a
// package that cannot be read.
TEST(WizardLanguage, BoxesBeforeThePackageFollowWindowsAndTheCommandLine) {
  struct Case {
    std::uint16_t windows;
    std::vector<std::string> arguments;
    // True: JAWS' script manager runs and a valid package is present. False: the executable holds
    // no package.
    bool scriptManager;
    std::string title;
    std::string text;
  };
  // With no `/ui=`, a French Canadian Windows gives the French error box and an English Windows
  // the English one; `/ui=` overrides Windows either way.
  const Case cases[] = {
      {kEnglishUs, {}, true, "VeLu - Information", "Please close the JAWS Script Manager first."},
      {0x040C, {"/ui=en"}, true, "VeLu - Information", "Please close the JAWS Script Manager first."},
      {kEnglishUs, {"/ui=fr"}, true, "Info VeLu", "Veuillez fermer le gestionnaire de script !"},
      {kFrenchCanada, {}, false, "Erreur", "Les données du fichier d'installation sont érronées !"},
      {kEnglishUs, {}, false, "Error", "The data in this setup file is damaged or incomplete."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FakePlatform fake;
    fake.shell.displayLanguage = c.windows;
    fake.shell.arguments = c.arguments;
    if (c.scriptManager) {
      // A running `JScript.exe` stops the program before its wizard, with the information box.
      fake.processes.AddRunning(77, "JScript.exe", "C:\\Program Files\\JAWS\\");
      fake.files.AddFile(fake.shell.executable, SmallPack(0).Build());
    } else {
      // Executable bytes with no package in them make reading fail.
      fake.files.AddFile(fake.shell.executable, "MZ no package here");
    }
    platform::Platform p = fake.Get();
    EXPECT_EQ(app::Main(p), 0);
    // Exactly one box is shown, and the program still returns 0.
    ASSERT_EQ(fake.ui.messages.size(), 1u);
    EXPECT_EQ(fake.ui.messages[0].title, c.title);
    EXPECT_EQ(fake.ui.messages[0].text, c.text);
  }
}

// The simulated JAWS machine of the French walks: 2024 and 2020 with user and shared settings,
// 10.0, 5.0; JAWS 2020 runs.
struct Machine {
  FakePlatform fake;
  Machine() {
    // The second list is the shared settings' languages; 10.0 and 5.0 have none.
    AddJawsVersion(fake, {"2024", {"fra", "enu", "deu"}, {"fra", "enu", "deu"}});
    AddJawsVersion(fake, {"2020", {"fra", "enu", "deu"}, {"fra", "enu", "deu"}});
    AddJawsVersion(fake, {"10.0", {"fra", "enu"}, {}});
    AddJawsVersion(fake, {"5.0", {"fra"}, {}});
    // JAWS 2020 running makes it the preselected version and group, and brings the restart
    // question at the end.
    fake.processes.AddRunning(412, "jfw.exe", ProgramFolder("2020"));
    // Windows is English, yet the walks below set `/ui=en` because the example pack has no
    // language bit and would otherwise speak French.
    fake.shell.displayLanguage = kEnglishUs;
  }
};

// The rows of a list or combo, in display order, by their texts.
std::vector<std::string> RowTexts(RecordingUi& ui, Control c) {
  std::vector<std::string> rows;
  for (const auto& r : ui.At(c).rows) rows.push_back(r.text);
  return rows;
}
// Formats a box as "title: text", the form the expected messages are written in.
std::string MessageOf(const RecordingUi::Message& m) { return m.title + ": " + m.text; }

// The welcome page has no Back. The progress page swaps Next for the action button.
constexpr int kWelcome = bt::Help | bt::Next | bt::Cancel;
constexpr int kMiddle = bt::Help | bt::Next | bt::Back | bt::Cancel;
constexpr int kProgress = bt::Help | bt::Action | bt::Back | bt::Cancel;
const std::string kTitle = "VeLu for Bloc-notes";
const std::string kUser = "C:\\Users\\u\\AppData\\Roaming\\Freedom Scientific\\JAWS\\";
// Alt+N and Alt+B, the English shortcuts for Next and Back.
const auto kAltN = Press(platform::Key::N, mod::Alt);
const auto kAltB = Press(platform::Key::B, mod::Alt);
const core::Texts kEnglish{core::Language::English};

// Each expectation gives the page, its visible buttons, a list of controls and the window title.
const Expect kWelcomePage{Control::WelcomePage, kWelcome, {Control::WelcomeText, Control::NextButton}, kTitle};
const Expect kFilePage{Control::FilePage, kMiddle, {Control::FileList}, kTitle};
const Expect kProgressPage{Control::ProgressPage, kProgress, {Control::ProgressList}, kTitle};
// Same page and buttons, an empty control list, and the wizard's usual title.
Expect Unchanged(Control page, int buttons) { return {page, buttons, {}, kTitle}; }

// The example pack (a package of today: French unless told) started with /ui=en on an English
// Windows, walked from the welcome page to the final box, installing for real.
TEST(WizardEnglish, ExamplePackWalkedByKeyboardFromWelcomeToTheFinalBox) {
  Machine m;
  m.fake.shell.arguments = {"/ui=en"};
  m.fake.files.AddFile(m.fake.shell.executable, ExampleInstaller());
  // Shown both as the group page's text and as the group combo's accessible description.
  const std::string groupExplanation =
      "Because JAWS versions differ in behaviour and features, the author sometimes has to make separate script "
      "groups for particular JAWS versions.\nIf no group matches your version of JAWS, try the one made for the "
      "next lower version.";
  // Shown in a box when leaving the file page, because the pack merges code into a
  // security-sensitive function.
  const std::string warning =
      "Warning: These scripts add code to a security-sensitive JAWS function.\nMake sure you trust these scripts "
      "before you go on.";

  // Each step names the user's act, performs it, then checks the page reached and, optionally, the
  // window's contents.
  const std::vector<Step> steps = {
      {"Alt+N", kAltN, {Control::ActionPage, kMiddle, {Control::ActionCombo}, kTitle},
       [](RecordingUi& ui) {
         EXPECT_EQ(ui.At(Control::ActionPrompt).text, "Choose an action:");
         EXPECT_EQ(RowTexts(ui, Control::ActionCombo),
                   (std::vector<std::string>{"Install the files", "Install the files after backing up the old scripts",
                                             "Copy the files to a folder",
                                             "Remove the package's code from Default.JSS"}));
         // The preselected action is the backup-first install.
         EXPECT_EQ(ui.Text(Control::ActionCombo), "Install the files after backing up the old scripts");
         EXPECT_EQ(ui.At(Control::RestartCheckBox).text, "Restart JAWS when finished");
         // The restart box starts ticked.
         EXPECT_TRUE(ui.IsChecked(Control::RestartCheckBox));
       }},
      {"Enter", kEnter, {Control::TargetPage, kMiddle, {Control::VersionCombo}, kTitle},
       [](RecordingUi& ui) {
         EXPECT_EQ(ui.At(Control::SharedFoldersCheckBox).text, "Add the shared settings folders to the list");
         EXPECT_EQ(ui.Text(Control::DestinationPrompt), "Choose where to install the files:");
         EXPECT_EQ(RowTexts(ui, Control::VersionCombo),
                   (std::vector<std::string>{"My JAWS 2024 settings", "My JAWS 2020 settings (running)",
                                             "My JAWS 10.0 settings", "My JAWS 5.0 settings",
                                             "A folder of your choice"}));
         // The running version is preselected and marked "(running)".
         EXPECT_EQ(ui.Text(Control::VersionCombo), "My JAWS 2020 settings (running)");
         EXPECT_EQ(ui.At(Control::LanguageLabel).text, "Choose the JAWS language:");
         // The English wizard preselects the English settings; every language by its English name.
         EXPECT_EQ(RowTexts(ui, Control::LanguageCombo),
                   (std::vector<std::string>{"deu", "American English", "French"}));
         // The English wizard preselects English among 2020's languages, which are shown sorted by
         // displayed text.
         EXPECT_EQ(ui.Text(Control::LanguageCombo), "American English");
         EXPECT_EQ(ui.At(Control::FolderLabel).text, "Folder:");
         EXPECT_EQ(ui.At(Control::BrowseButton).text, "Browse...");
       }},
      {"arrow to JAWS 5.0, French only", Choose(Control::VersionCombo, 3), Unchanged(Control::TargetPage, kMiddle),
       [](RecordingUi& ui) { EXPECT_EQ(ui.Text(Control::LanguageCombo), "French"); }},
      {"arrow back to JAWS 2020", Choose(Control::VersionCombo, 1), Unchanged(Control::TargetPage, kMiddle),
       [](RecordingUi& ui) { EXPECT_EQ(ui.Text(Control::LanguageCombo), "French"); }},  // the one shown stays
      {"arrow to American English", Choose(Control::LanguageCombo, 1), Unchanged(Control::TargetPage, kMiddle)},
      {"Alt+N", kAltN, {Control::GroupPage, kMiddle, {Control::GroupExplanation, Control::GroupCombo}, kTitle},
       [&](RecordingUi& ui) {
         EXPECT_EQ(ui.At(Control::GroupExplanation).text, groupExplanation);
         EXPECT_EQ(ui.At(Control::GroupCombo).accessibleDescription, groupExplanation);
         EXPECT_EQ(ui.At(Control::GroupPrompt).text, "Choose the script group for:");
         EXPECT_EQ(RowTexts(ui, Control::GroupCombo), (std::vector<std::string>{"JAWS 2024", "JAWS 2020"}));
         // The group preselected is the one made for the version chosen on the target page, JAWS
         // 2020.
         EXPECT_EQ(ui.Text(Control::GroupCombo), "JAWS 2020");
       }},
      {"arrow up to JAWS 2024", Choose(Control::GroupCombo, 0), Unchanged(Control::GroupPage, kMiddle)},
      {"Enter", kEnter, kFilePage,
       [](RecordingUi& ui) {
         // The heading names the group picked on this page, JAWS 2024, not the version chosen
         // earlier.
         EXPECT_EQ(ui.Text(Control::FileListHeading), "Script files for JAWS 2024, to install");
         EXPECT_EQ(ui.At(Control::FileList).text, "File");
         // Each row tells how its file is handled: optional, compiled with its order, or merged
         // into `Default.JSS`.
         EXPECT_EQ(RowTexts(ui, Control::FileList),
                   (std::vector<std::string>{"Notepad.jkm, optional", "Notepad.jsm", "Notepad.jss, compiled first",
                                             "Notepad.velumerge.jss, merged into Default.JSS and compiled 0th"}));
         EXPECT_EQ(ui.At(Control::ContextMenuButton).text, "Show context menu");
         EXPECT_EQ(ui.At(Control::AliasLabel).text, "Aliases ");
       }},
      {"arrow down to Notepad.jss", SelectFile(2), Unchanged(Control::FilePage, kMiddle)},
      {"Applications key", kApplications, Unchanged(Control::FilePage, kMiddle),
       [](RecordingUi& ui) {
         // The Applications key opens the file list's context menu with four entries. Its third
         // toggles compiling and its fourth toggles merging.
         ASSERT_EQ(ui.menus.size(), 1u);
         const auto& items = ui.menus.back();
         ASSERT_EQ(items.size(), 4u);
         EXPECT_EQ(items[0].text, "&View");
         EXPECT_EQ(items[2].text, "Do not &compile");
         EXPECT_EQ(items[3].text, "Do not &merge into Default.JSS");
       }},
      {"menu: Do not compile", MenuChoice(Command::ToggleCompile), Unchanged(Control::FilePage, kMiddle),
       [](RecordingUi& ui) { EXPECT_EQ(ui.RowText(Control::FileList, 2), "Notepad.jss, not compiled"); }},
      {"Shift+F10", kShiftF10, Unchanged(Control::FilePage, kMiddle),
       [](RecordingUi& ui) { EXPECT_EQ(ui.menus.back()[2].text, "&Compile"); }},
      {"menu: Compile", MenuChoice(Command::ToggleCompile), Unchanged(Control::FilePage, kMiddle),
       [](RecordingUi& ui) { EXPECT_EQ(ui.RowText(Control::FileList, 2), "Notepad.jss, compiled first"); }},
      {"menu: View", MenuChoice(Command::ViewFile),
       {Control::ViewerPage, bt::Back, {Control::ViewerText}, "VeLu - File viewer"},
       [](RecordingUi& ui) {
         // Viewing a package file fills the viewer with that file's name under a "Package file"
         // caption.
         EXPECT_EQ(ui.At(Control::ViewerCaption).text, "Package file:");
         EXPECT_EQ(ui.Text(Control::ViewerNameField), "Notepad.jss");
       }},
      {"Alt+B back from the file", kAltB, kFilePage},
      {"F1", kF1, {Control::ViewerPage, bt::Back, {Control::ViewerText}, "VeLu - Help"},
       [](RecordingUi& ui) {
         // Help on the file page is the file page's own section, starting with its heading.
         EXPECT_EQ(ui.Text(Control::ViewerText), wizard::HelpFor(kEnglish, Control::FilePage, "VeLu"));
         EXPECT_EQ(ui.Text(Control::ViewerText).rfind(" File page\r\n", 0), 0u);
         EXPECT_EQ(ui.At(Control::ViewerCaption).text, "Source");
         EXPECT_EQ(ui.Text(Control::ViewerNameField), "VeLu help");
         EXPECT_EQ(ui.At(Control::ViewerText).accessibleName, "Help");
       }},
      {"Alt+B back from help", kAltB, kFilePage},
      {"Alt+F2, a wrong password", kAltF2, Unchanged(Control::FilePage, kMiddle),
       [](RecordingUi& ui) {
         // The password box comes first, and the wrong answer gives an error box, with the files
         // unchanged.
         ASSERT_EQ(ui.messages.size(), 1u);
         EXPECT_EQ(MessageOf(ui.messages[0]), "Error: The password is incorrect.");
         // The password box's title, prompt and button captions, all in English.
         EXPECT_EQ(ui.asks.back(), (std::pair<std::string, std::string>{"Protected files", "Enter the password:"}));
         EXPECT_EQ(ui.askCaptions.back(), (std::pair<std::string, std::string>{"OK", "Cancel"}));
       }},
      {"Alt+F2, the password", kAltF2, Unchanged(Control::FilePage, kMiddle),
       [](RecordingUi& ui) { EXPECT_EQ(ui.RowText(Control::FileList, 4), "NotepadDev.jss, compiled 2nd"); }},
      {"Alt+F1", kAltF1, {Control::LogPage, bt::Back, {Control::LogList}, "VeLu - Log"},
       [](RecordingUi& ui) { EXPECT_EQ(ui.At(Control::LogList).accessibleName, "Log"); }},
      {"Alt+B", kAltB, kFilePage},
      {"Alt+N", kAltN, kProgressPage,
       [&](RecordingUi& ui) {
         // Leaving the file page shows the warning as the second box, since the first was the
         // password error.
         ASSERT_EQ(ui.messages.size(), 2u);
         EXPECT_EQ(MessageOf(ui.messages[1]), warning);
         EXPECT_EQ(ui.At(Control::ProgressHeading).text, "Progress:");
         // The action button's caption names the action chosen, here an install.
         EXPECT_EQ(ui.Text(Control::ActionButton), "Install");
         // The summary shows the pack's group details, the English settings folder of JAWS 2020,
         // and the action, followed by the security notice.
         const std::vector<std::string> expected = {
             "* About the script group:",
             " For the application: Bloc-notes 11",
             " Version: 1.2",
             " Author: Élise Martin",
             " Works with JAWS 2024",
             "",
             "* Destination folder:",
             " My JAWS 2020 settings (running), American English",
             " " + kUser + "2020\\Settings\\enu\\",
             "",
             "* Install the files after backing up the old scripts",
             "",
             "",
             "- Security-sensitive function extended by Notepad.velumerge.jss",
             "Function KeyPressedEvent",
             "Function KeyPressedEvent",
             "Function KeyPressedEvent",
             ""};
         EXPECT_EQ(ui.At(Control::ProgressList).lines, expected);
       }},
      {"Space on the action button", Click(Control::ActionButton),
       {Control::ProgressPage, bt::Help | bt::Cancel, {Control::CancelButton}, kTitle},
       [](RecordingUi& ui) {
         // After the run, Cancel becomes Close and Back is gone.
         EXPECT_EQ(ui.Text(Control::CancelButton), "Close");
         // Exactly two more boxes: the restart question, answered No, then the outcome.
         ASSERT_EQ(ui.messages.size(), 4u);
         // JAWS 2020 runs: the restart question, then the outcome.
         EXPECT_EQ(MessageOf(ui.messages[2]),
                   "Information: The author recommends restarting JAWS so that the changes take effect.\nDo you want "
                   "to restart JAWS 2020 now?");
         EXPECT_EQ(MessageOf(ui.messages[3]), "Information: All the operations were completed successfully.");
         const std::vector<std::string>& lines = ui.At(Control::ProgressList).lines;
         // Skips the first 19 lines, which are the 18 summary lines checked before and one more,
         // keeping only the run's own log.
         const std::vector<std::string> run(lines.begin() + 19, lines.end());
         // The unticked optional key map is skipped. The merge loads and saves `Default.Jss`
         // before compiling it first, and the aliases are written to the `ConfigNames.Ini` added
         // below.
         const std::vector<std::string> expected = {
             "*** Start of the operations",
             "",
             "* Installing the files after backing up the old scripts",
             "- File Notepad.jkm",
             " Not selected.",
             "- File Notepad.jsm",
             " Installed successfully.",
             "- File Notepad.jss",
             " Installed successfully.",
             "- File Notepad.velumerge.jss",
             " Installed successfully.",
             "- File NotepadDev.jss",
             " Installed successfully.",
             "",
             "* Updating Default.Jss",
             "- File Default.Jss",
             " File loaded.",
             "- Merge file Notepad.velumerge.jss",
             " File loaded.",
             " Code merged.",
             "- Saving Default.Jss",
             " File saved.",
             "",
             "* Compiling the scripts",
             "- Script Default.Jss",
             " Compiled successfully.",
             "- Script Notepad.jss",
             " Compiled successfully.",
             "- Script NotepadDev.jss",
             " Compiled successfully.",
             "",
             "* Updating the aliases in ConfigNames.Ini",
             "",
             " JAWS was not restarted, as you chose.",
             "",
             "All the operations were completed successfully."};
         EXPECT_EQ(run, expected);
       }},
      {"Close", Click(Control::CancelButton), Unchanged(Control::ProgressPage, bt::Help | bt::Cancel)},
  };
  // Consumed in order by the two password boxes. The first differs from the second only in case
  // and is the one rejected.
  m.fake.ui.textAnswers = {"clé-2024", "Clé-2024"};
  // The password's box, the warning, then No to the restart.
  m.fake.ui.answers = {platform::MessageAnswer::Ok, platform::MessageAnswer::Ok, platform::MessageAnswer::No};
  // An English settings `ConfigNames.Ini` for JAWS 2020, so the alias update can succeed; the
  // failure test leaves it out.
  m.fake.files.AddFile(kUser + "2020\\Settings\\enu\\ConfigNames.Ini", "[ConfigNames]\r\n");
  // The walk ends with the program's return code, 0 for a normal close.
  EXPECT_EQ(Walk(m.fake, kWelcomePage, steps), 0);
}

// A run that fails tells it in English: the failed step in the box, the focus on the list.
TEST(WizardEnglish, AFailedRunIsToldInEnglish) {
  Machine m;
  m.fake.shell.arguments = {"/ui=en"};
  PackageBuilder pack;
  pack.info.applicationName = "Bloc-notes";
  pack.groups = {{"2024", "notepad"}};
  pack.files = {{"Notepad.jss", "%JawsScriptPath%\\", 0, 1, package::file_flags::Compile, "Script A ()\r\nEndScript\r\n"}};
  // The pack has one group and no language bit, so `/ui=en` is what makes it English.
  m.fake.files.AddFile(m.fake.shell.executable, pack.Build());
  // The user's English settings of JAWS 2020 have no ConfigNames.Ini: the aliases cannot be written.
  const std::vector<Step> steps = {
      {"Alt+N", kAltN, {Control::ActionPage, kMiddle, {Control::ActionCombo}, kTitle}},
      {"Alt+N", kAltN, {Control::TargetPage, kMiddle, {Control::VersionCombo}, kTitle}},
      {"Alt+N: one group, no group page", kAltN, kFilePage},
      {"Alt+N", kAltN, kProgressPage},
      {"Space on the action button", Click(Control::ActionButton),
       {Control::ProgressPage, bt::Help | bt::Cancel, {Control::ProgressList}, kTitle},
       [](RecordingUi& ui) {
         // The single box lists the failed step, here the alias update.
         ASSERT_EQ(ui.messages.size(), 1u);
         EXPECT_EQ(MessageOf(ui.messages[0]),
                   "Error: Errors occurred:\n- The aliases could not be updated in ConfigNames.ini.\nThe scripts may "
                   "not work correctly.");
         const std::vector<std::string>& lines = ui.At(Control::ProgressList).lines;
         // Before the final line, the log's third-to-last line reports the missing
         // `ConfigNames.Ini`.
         ASSERT_GE(lines.size(), 4u);
         EXPECT_EQ(lines[lines.size() - 3], "! ConfigNames.Ini cannot be found");
         EXPECT_EQ(lines.back(), "Errors occurred during the operations.");
       }},
  };
  EXPECT_EQ(Walk(m.fake, kWelcomePage, steps), 0);
}

// The welcome page and the fixed captions, in English, built from the package.
TEST(WizardEnglish, WelcomePageFromThePackage) {
  Machine m;
  m.fake.shell.arguments = {"/ui=en"};
  m.fake.files.AddFile(m.fake.shell.executable, ExampleInstaller());
  // The welcome page is checked with the focus moved onto Next, then help, then back, then Cancel.
  const std::vector<Step> steps = {
      {"Tab onto Next", Touch(Control::NextButton), Unchanged(Control::WelcomePage, kWelcome),
       [](RecordingUi& ui) {
         // The welcome text joins the package's version, author, application, recommendation and
         // comments; the comments stay in the package's own language.
         EXPECT_EQ(ui.At(Control::WelcomeText).text,
                   "Welcome to the installation wizard for JAWS screen reader scripts.\nThis wizard will guide you "
                   "through installing the scripts, version 1.2, by Élise Martin, which make Bloc-notes version 11 "
                   "more accessible. Recommended for JAWS 2024 with Windows 11.\nComments: Lecture de la position du "
                   "curseur (Insert+Ctrl+L).\nAnnonce de la fin du document.");
         // Read again by the screen reader's command on the button the focus moves to.
         EXPECT_EQ(ui.At(Control::NextButton).accessibleDescription, ui.At(Control::WelcomeText).text);
         // The script field joins the scripts' version with the application and its version.
         EXPECT_EQ(ui.Text(Control::ScriptField), "1.2 for Bloc-notes 11");
         // The recommendation field begins with a space, written straight after the caption text.
         EXPECT_EQ(ui.Text(Control::RecommendationField), " for JAWS 2024 with Windows 11");
         struct Caption {
           Control control;
           const char* text;
         };
         // Every fixed caption of the welcome page and the buttons, in English.
         for (const Caption& c : {Caption{Control::ScriptLabel, "Scripts "}, Caption{Control::AuthorLabel, "Author "},
                                  Caption{Control::ContactLabel, "Contact "},
                                  Caption{Control::RecommendationLabel, "Recommended "},
                                  Caption{Control::AuthorSiteButton, "Author's website"},
                                  Caption{Control::ApplicationSiteButton, "Application's website"},
                                  Caption{Control::VersionCheckButton, "Check for a newer version"},
                                  Caption{Control::NextButton, "&Next"}, Caption{Control::BackButton, "&Back"},
                                  Caption{Control::HelpButton, "Help"}, Caption{Control::CancelButton, "Cancel"}})
           EXPECT_EQ(ui.At(c.control).text, c.text);
       }},
      {"F1", kF1, {Control::ViewerPage, bt::Back, {Control::ViewerText}, "VeLu - Help"},
       [](RecordingUi& ui) {
         // Help on the welcome page is the general help, containing the licence and the shortcut
         // list.
         const std::string help = ui.Text(Control::ViewerText);
         EXPECT_EQ(help.rfind("This program installs scripts for the JAWS screen reader on your computer.\r\n", 0), 0u);
         EXPECT_NE(help.find("Licence of VeLu\r\n"), std::string::npos);
         EXPECT_NE(help.find("Alt+N"), std::string::npos);
       }},
      {"Alt+B", kAltB, kWelcomePage},
      {"Cancel", Click(Control::CancelButton), Unchanged(Control::WelcomePage, kWelcome)},
  };
  // Cancel closes the wizard, and the program returns 0.
  EXPECT_EQ(Walk(m.fake, kWelcomePage, steps), 0);
}

}  // namespace
}  // namespace velu::test
