// The file page: which files are listed, their texts and marks, the context menu and switches.
#include <gtest/gtest.h>

#include "session/preselection.h"
#include "support/fake_platform.h"
#include "wizard/dispatch.h"
#include "wizard/file_list.h"
#include "wizard/wizard_pages.h"

namespace velu::wizard {
namespace {

using platform::Command;
using platform::Control;
using session::Action;
namespace ff = package::file_flags;

// Each test builds a fresh fixture per case, so marks, flags and menus from one case never reach
// the next. The fixture holds a platform, a session on it, a wizard on the session, and a package
// of two groups and eight files.
struct FilePage {
  test::FakePlatform fake;
  session::Session session{fake.Get()};
  Wizard w{session};
  // A reference into fake, so it has to be declared after fake; every check reads the recorded UI
  // through it.
  test::RecordingUi& ui = fake.ui;
  FilePage() {
    ui.BuildMainWindow();
    session.package.groups = {{"2024", "notepad"}, {"2020", "notepad"}};
    // The third number is the group index and the fourth the compile order. Group 0 owns entries 0
    // to 4 and group 1 owns entry 5. Welcome.wav sits in the startup sound group and Lost.jss
    // names group 7, which no group has, so neither shows in any listing checked below.
    session.package.files = {
        {"Notepad.jss", "%JawsScriptPath%\\", 0, 1, 0, 0, ff::Compile},
        {"b.jsm", "%JawsScriptPath%\\", 0, 0, 0, 0, 0},
        {"Default.velumerge.jss", "%JawsScriptPath%\\", 0, 2, 0, 0, ff::AssociateDefaultJss},
        {"Aide.txt", "%JawsScriptPath%\\Doc\\", 0, 0, 0, 0, ff::Optional},
        {"Dev.jss", "%JawsScriptPath%\\", 0, 3, 0, 0, ff::Compile | ff::Protected},
        {"Notepad.jss", "%JawsScriptPath%\\", 1, 1, 0, 0, ff::Compile},
        {"Welcome.wav", "%JawsScriptPath%\\", package::kStartupSoundGroup, 0, 0, 0, 0},
        {"Lost.jss", "%JawsScriptPath%\\", 7, 0, 0, 0, 0}};
    // The group combo is filled once here; Enter only selects a row in it.
    FillGroupCombo(w);
  }
  // Mimics arriving at the file page. The group is read back through SelectedGroup rather than
  // taken from the argument. The page is marked current last, because commands are ignored while
  // another page is current.
  void Enter(Action action, int group = 0) {
    w.choices.action = action;
    ui.SelectRow(Control::GroupCombo, group);
    w.choices.group = SelectedGroup(w);
    FillFilePage(w);
    w.currentPage = Control::FilePage;
  }
  // Row texts in display order, for comparing whole listings at once.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (const auto& r : ui.At(Control::FileList).rows) rows.push_back(r.text);
    return rows;
  }
  std::vector<bool> Marks() {
    std::vector<bool> marks;
    for (const auto& r : ui.At(Control::FileList).rows) marks.push_back(r.checked);
    return marks;
  }
  void Untick(int row) { ui.SetRowChecked(Control::FileList, row, false); }
};

// The row text is the file name followed by comma-separated parts chosen by the action and the
// flags. A refusal flag turns its part into the negative wording.
TEST(FileList, RowTexts) {
  struct Case {
    Action action;
    std::int32_t flags;
    std::int32_t compileOrder;
    const char* destination;
    const char* text;
  };
  // Order 3 gives "A compiler en 3ème". With Optional, Compile and AssociateDefaultJss at order 2,
  // the parts come as optional, compile, then association, and the association reuses "2ème". A
  // folder under the script path macro (any case, with or without the closing backslash) is cut to
  // what follows, so "%JawsScriptPath%\\Doc\\" reads "dans \\Doc". Other folders are shown whole
  // without the closing backslash.
  const Case cases[] = {
      {Action::Install, ff::Compile, 1, "%JawsScriptPath%\\", "F.jss, A compiler en premier"},
      {Action::InstallAfterBackup, ff::Compile, 3, "%JawsScriptPath%\\", "F.jss, A compiler en 3ème"},
      {Action::Install, ff::Compile | ff::CompileRefused, 3, "%JawsScriptPath%\\", "F.jss, Ne pas compiler"},
      {Action::Install, ff::AssociateDefaultJss, 0, "%JawsScriptPath%\\",
       "F.jss, Autoriser l'association avec le Default.JSS et compiler en 0ème"},
      {Action::Install, ff::AssociateDefaultJss | ff::AssociationRefused, 0, "%JawsScriptPath%\\",
       "F.jss, Ne pas autoriser l'association avec le Default.JSS"},
      {Action::Install, ff::Optional | ff::Compile | ff::AssociateDefaultJss, 2, "%JawsScriptPath%\\",
       "F.jss, optionnel, A compiler en 2ème, Autoriser l'association avec le Default.JSS et compiler en 2ème"},
      {Action::None, ff::Optional, 0, "%JawsScriptPath%\\", "F.jss, optionnel"},
      // Copy and removal: the name and the folder only.
      {Action::CopyToFolder, ff::Optional | ff::Compile, 1, "%JawsScriptPath%\\", "F.jss"},
      {Action::RemoveAssociation, ff::AssociateDefaultJss, 1, "%JawsScriptPath%\\Doc\\", "F.jss, dans \\Doc"},
      // Folders: the script folder goes unsaid, in whatever case the macro is written.
      {Action::Install, 0, 0, "%JawsScriptPath%\\Doc\\", "F.jss, dans \\Doc"},
      {Action::Install, 0, 0, "%UserAppData%\\X\\", "F.jss, dans %UserAppData%\\X"},
      {Action::Install, 0, 0, "%jawsscriptpath%\\", "F.jss"},
      {Action::Install, 0, 0, "%JawsScriptPath%", "F.jss"},
  };
  // RowText needs only the action and the package, so the action is set directly, without Enter.
  for (const Case& c : cases) {
    FilePage p;
    p.session.package.files = {{"F.jss", c.destination, 0, c.compileOrder, 0, 0, c.flags}};
    p.w.choices.action = c.action;
    EXPECT_EQ(RowText(p.w, 0), c.text);
  }
  // A default-constructed Texts gives the French forms: 1 is "premier", and every other number, 0
  // and 12 included, takes "ème".
  for (const auto& [n, text] : std::vector<std::pair<int, std::string>>{{1, "premier"}, {2, "2ème"}, {0, "0ème"}, {12, "12ème"}})
    EXPECT_EQ(OrdinalText({}, n), text);
  const core::Texts english{core::Language::English};
  // English suffixes follow the last digit, except 11 to 13 (and 111), which take "th". Only 1
  // itself is a word, so 21 is "21st"; -1 gives "-1st".
  for (const auto& [n, text] : std::vector<std::pair<int, std::string>>{{1, "first"},
                                                                        {2, "2nd"},
                                                                        {3, "3rd"},
                                                                        {4, "4th"},
                                                                        {11, "11th"},
                                                                        {12, "12th"},
                                                                        {13, "13th"},
                                                                        {21, "21st"},
                                                                        {22, "22nd"},
                                                                        {111, "111th"},
                                                                        {0, "0th"},
                                                                        {-1, "-1st"}})
    EXPECT_EQ(OrdinalText(english, n), text) << n;
}

// For each action and group: the rows, their default ticks, the heading, whether the alias field
// is usable, and the first row selected, or -1 when the list is empty.
TEST(FileList, ListsTheGroupsFilesForTheActionSortedByFolderAndName) {
  struct Case {
    Action action;
    int group;
    bool unlocked;
    std::vector<std::string> rows;
    std::vector<bool> marks;
    const char* heading;
    bool aliasEnabled;
  };
  // Listing order is folder then name, letter case aside: b.jsm, Default…, Dev.jss and Notepad.jss
  // in the script folder, then Aide.txt in \Doc. Dev.jss is Protected and shows only when
  // unlocked. Aide.txt is Optional and starts unticked. RemoveAssociation keeps only
  // AssociateDefaultJss files, and group 1 has none.
  const Case cases[] = {
      {Action::Install, 0, false,
       {"b.jsm", "Default.velumerge.jss, Autoriser l'association avec le Default.JSS et compiler en 2ème",
        "Aide.txt, optionnel, dans \\Doc", "Notepad.jss, A compiler en premier"},
       {true, true, false, true}, "Groupe de fichiers scripts, de Jaws 2024, à installer", true},
      {Action::Install, 0, true,
       {"b.jsm", "Default.velumerge.jss, Autoriser l'association avec le Default.JSS et compiler en 2ème",
        "Dev.jss, A compiler en 3ème", "Aide.txt, optionnel, dans \\Doc", "Notepad.jss, A compiler en premier"},
       {true, true, true, false, true}, "Groupe de fichiers scripts, de Jaws 2024, à installer", true},
      {Action::CopyToFolder, 0, false, {"b.jsm", "Default.velumerge.jss", "Aide.txt, dans \\Doc", "Notepad.jss"},
       {true, true, false, true}, "Groupe de fichiers scripts, de Jaws 2024, à copier", false},
      {Action::RemoveAssociation, 0, false, {"Default.velumerge.jss"}, {true},
       "Groupe de fichiers scripts, de Jaws 2024, pour retirer l'association avec le Default.JSS", true},
      {Action::RemoveAssociation, 1, false, {}, {}, "Groupe de fichiers scripts, de Jaws 2020, pour retirer l'association avec le Default.JSS", true},
      {Action::InstallAfterBackup, 1, false, {"Notepad.jss, A compiler en premier"}, {true},
       "Groupe de fichiers scripts, de Jaws 2020, à installer", true},
      {Action::None, 1, false, {"Notepad.jss, A compiler en premier"}, {true}, "Fichiers a traiter", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    FilePage p;
    // Set before Enter, because the list is built when the page is entered.
    p.session.package.unlocked = c.unlocked;
    p.Enter(c.action, c.group);
    EXPECT_EQ(p.Rows(), c.rows);
    EXPECT_EQ(p.Marks(), c.marks);
    EXPECT_EQ(p.ui.Text(Control::FileListHeading), c.heading);
    EXPECT_EQ(p.ui.IsEnabled(Control::AliasField), c.aliasEnabled);
    EXPECT_EQ(p.ui.SelectedRow(Control::FileList), c.rows.empty() ? -1 : 0);
    // The rows as the operations get them, once the page is left: the preselected files.
    ASSERT_TRUE(LeaveFilePage(p.w, true));
    const std::vector<session::FileChoice>& rows = p.w.choices.files;
    ASSERT_EQ(rows.size(), c.rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // entry indexes package.files; each listed file has to belong to the chosen group.
      EXPECT_EQ(p.session.package.files[static_cast<std::size_t>(rows[i].entry)].group, c.group);
      EXPECT_EQ(rows[i].ticked, c.marks[i]);
    }
    EXPECT_EQ(rows, session::PreselectedFiles(p.session, c.action, p.w.choices.target, c.group));
  }
}

TEST(FileList, UserMarksKeptPerFileUntilTheActionOrGroupChanges) {
  FilePage p;
  p.Enter(Action::Install);
  // Row 0 is b.jsm, row 2 is Aide.txt, and row 3 is Notepad.jss.
  p.Untick(0);                                     // b.jsm
  p.ui.SetRowChecked(Control::FileList, 2, true);  // Aide.txt, optional
  const std::vector<bool> mine = {false, true, true, true};
  p.ui.SelectRow(Control::FileList, 3);            // Notepad.jss
  // The switch acts on the selected row only. It rewrites that row's text and keeps both the ticks
  // and the selection.
  OnCommand(p.w, Command::ToggleCompile);
  EXPECT_EQ(p.ui.RowText(Control::FileList, 3), "Notepad.jss, Ne pas compiler");
  EXPECT_EQ(p.Marks(), mine);
  EXPECT_EQ(p.ui.SelectedRow(Control::FileList), 3);
  // Refilling with the same action and group gives back the user's ticks, not the defaults.
  FillFilePage(p.w);
  EXPECT_EQ(p.Marks(), mine);

  // A file listed for the first time gets its default, wherever it lands.
  p.session.package.unlocked = true;
  // Unlocking inserts Dev.jss at row 2, ticked by default. The kept ticks follow their files, so
  // b.jsm stays unticked and Aide.txt, now row 3, stays ticked.
  FillFileList(p.w, -1);
  EXPECT_EQ(p.Marks(), (std::vector<bool>{false, true, true, true, true}));

  // Another action, or another group and back: the defaults.
  p.Untick(0);
  // A new action drops the kept ticks, so Aide.txt is unticked again.
  p.Enter(Action::InstallAfterBackup);
  EXPECT_EQ(p.Marks(), (std::vector<bool>{true, true, true, false, true}));
  p.Untick(0);
  p.Enter(Action::InstallAfterBackup, 1);
  // Going to group 1 and back also drops them, even though the action is the same.
  p.Enter(Action::InstallAfterBackup, 0);
  EXPECT_EQ(p.Marks(), (std::vector<bool>{true, true, true, false, true}));
}

TEST(FileList, ContextMenuItemsFollowTheFileAndTheAction) {
  struct Case {
    Action action;
    std::int32_t flags;
    const char* compile;
    bool compileEnabled;
    const char* association;
    bool associationEnabled;
  };
  // The menu offers the state the switch leads to: "Ne pas…" while the file is allowed.
  const char* kNoAssoc = "Ne pas autoriser l'association avec le Default.JSS";
  const char* kAssoc = "Autoriser l'association avec le Default.JSS";
  // A switch is usable only where the file has the base flag and the action uses it. CopyToFolder
  // uses compiling only, and RemoveAssociation uses neither. Where a switch is unusable, its text
  // ignores any refusal.
  const Case cases[] = {
      {Action::Install, 0, "Ne pas compiler", false, kNoAssoc, false},
      {Action::Install, ff::Compile | ff::AssociateDefaultJss, "Ne pas compiler", true, kNoAssoc, true},
      {Action::Install, ff::Compile | ff::CompileRefused | ff::AssociateDefaultJss | ff::AssociationRefused,
       "A compiler", true, kAssoc, true},
      {Action::CopyToFolder, ff::Compile | ff::CompileRefused, "A compiler", true, kNoAssoc, false},
      {Action::RemoveAssociation, ff::Compile | ff::CompileRefused | ff::AssociateDefaultJss | ff::AssociationRefused,
       "Ne pas compiler", false, kNoAssoc, false},
      // A refusal left from another action shows only where it can be switched.
      {Action::Install, ff::CompileRefused | ff::AssociationRefused, "Ne pas compiler", false, kNoAssoc, false},
  };
  for (const Case& c : cases) {
    FilePage p;
    p.session.package.files = {{"F.jss", "%JawsScriptPath%\\", 0, 1, 0, 0, c.flags}};
    p.Enter(c.action);
    // One menu of four items: view, a separator carrying Command::None, then the two switches.
    ShowFileContextMenu(p.w);
    ASSERT_EQ(p.ui.menus.size(), 1u);
    const std::vector<platform::MenuItem>& items = p.ui.menus[0];
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].command, Command::ViewFile);
    EXPECT_EQ(items[0].text, "Visualiser");
    EXPECT_TRUE(items[0].enabled);
    EXPECT_EQ(items[1].command, Command::None);
    EXPECT_EQ(items[2].command, Command::ToggleCompile);
    EXPECT_EQ(items[2].text, c.compile);
    EXPECT_EQ(items[2].enabled, c.compileEnabled);
    EXPECT_EQ(items[3].command, Command::ToggleAssociation);
    EXPECT_EQ(items[3].text, c.association);
    EXPECT_EQ(items[3].enabled, c.associationEnabled);

    // The switches change only what the menu offers, in the choices: the package stays as read.
    OnCommand(p.w, Command::ToggleCompile);
    OnCommand(p.w, Command::ToggleAssociation);
    // The package flags stay as read; the switches live only in the choices.
    EXPECT_EQ(p.session.package.files[0].flags, c.flags);
    ASSERT_TRUE(LeaveFilePage(p.w, true));
    ASSERT_EQ(p.w.choices.files.size(), 1u);
    // A usable switch flips the refusal it started from. For Install with Compile|CompileRefused
    // the result is false. An unusable one keeps the flag as read, even a leftover refusal.
    EXPECT_EQ(p.w.choices.files[0].compileRefused, ((c.flags & ff::CompileRefused) != 0) != c.compileEnabled);
    EXPECT_EQ(p.w.choices.files[0].associationRefused,
              ((c.flags & ff::AssociationRefused) != 0) != c.associationEnabled);
  }
}

TEST(FileList, NothingHappensOffThePageOrWithAnEmptyList) {
  FilePage p;
  p.Enter(Action::Install);
  p.Untick(0);
  // Commands are tried on two other pages. The last one left current is ViewerPage, so the page
  // check below also shows that ViewFile moved nothing.
  for (const Control page : {Control::TargetPage, Control::ViewerPage}) {
    p.w.currentPage = page;
    for (const Command command : {Command::CheckAll, Command::ShowContextMenu, Command::ToggleCompile,
                                  Command::ToggleAssociation, Command::ViewFile}) {
      OnCommand(p.w, command);
    }
    ShowFileContextMenu(p.w);
  }
  EXPECT_TRUE(p.ui.menus.empty());
  // CheckAll off the page left row 0 unticked.
  EXPECT_FALSE(p.ui.IsRowChecked(Control::FileList, 0));
  EXPECT_EQ(p.w.currentPage, Control::ViewerPage);

  FilePage empty;
  // Group 1 has no association file, so the list is empty. The commands must neither open a menu
  // nor a message nor change the page.
  empty.Enter(Action::RemoveAssociation, 1);
  ASSERT_EQ(empty.ui.RowCount(Control::FileList), 0);
  for (const Command command : {Command::ShowContextMenu, Command::ToggleCompile, Command::ViewFile})
    OnCommand(empty.w, command);
  EXPECT_TRUE(empty.ui.menus.empty());
  EXPECT_EQ(empty.w.currentPage, Control::FilePage);
  EXPECT_TRUE(empty.ui.messages.empty());

  // A row that names no file, and no row selected.
  FilePage odd;
  odd.Enter(Action::Install);
  // 42 lies past the eight files, so the row names no file.
  odd.ui.At(Control::FileList).rows[0].data = 42;
  EXPECT_EQ(SelectedFileEntry(odd.w), -1);
  // Selecting -1 leaves row 0 selected, which still names no file.
  odd.ui.SelectRow(Control::FileList, -1);
  EXPECT_EQ(SelectedFileEntry(odd.w), -1);  // row 0 selected, still no file
  EXPECT_EQ(odd.ui.SelectedRow(Control::FileList), 0);
  odd.ui.SelectRow(Control::FileList, 1);
  // Row 1 is Default.velumerge.jss, which is package entry 2.
  EXPECT_EQ(SelectedFileEntry(odd.w), 2);
}

TEST(FileList, CheckAllTicksEveryRowOnTheFilePage) {
  FilePage p;
  p.Enter(Action::Install);
  p.Untick(1);
  OnCommand(p.w, Command::CheckAll);
  // Every row is ticked, including Aide.txt, which starts unticked, and row 1, which was just
  // unticked.
  EXPECT_EQ(p.Marks(), std::vector<bool>(4, true));
  EXPECT_EQ(p.session.package.files[3].flags, ff::Optional);  // flags untouched
}

}  // namespace
}  // namespace velu::wizard
