#include "wizard/file_list.h"

#include <optional>
#include <vector>

#include "core/fatal.h"
#include "core/text.h"
#include "merge/aliases.h"
#include "package/language_files.h"
#include "session/preselection.h"

namespace velu::wizard {

using core::Text;
using platform::Command;
using platform::Control;
using session::Action;
namespace flags = package::file_flags;

namespace {

constexpr const char* kScriptFolderMacro = "%JawsScriptPath%";

bool ValidEntry(const Wizard& w, std::int64_t entry) {
  return entry >= 0 && static_cast<std::size_t>(entry) < w.session.package.files.size();
}

// The user's switches of a file: as the package's record has them until the user switches one.
FileMarks::Refusals RefusalsOf(const Wizard& w, int entry) {
  const auto refused = w.fileMarks.refused.find(entry);
  if (refused != w.fileMarks.refused.end()) return refused->second;
  const session::FileChoice preselected = session::PreselectedFile(w.session.package, entry);
  return {preselected.compileRefused, preselected.associationRefused};
}

// The rows on the list: the package file each names and its tick.
struct ListedRow {
  int entry;
  bool ticked;
};
std::vector<ListedRow> ListedRows(Wizard& w) {
  platform::Ui& ui = w.ui();
  std::vector<ListedRow> rows;
  const int count = ui.RowCount(Control::FileList);
  for (int row = 0; row < count; ++row) {
    const std::int64_t data = ui.RowData(Control::FileList, row);
    rows.push_back({ValidEntry(w, data) ? static_cast<int>(data) : -1, ui.IsRowChecked(Control::FileList, row)});
  }
  return rows;
}

// The ticks on the list now belong to the files they name; they are forgotten when the list is
// about to show another action's or another group's files. Returns the file of the selected row
// while the list keeps showing the same files (-1 otherwise), so that a user back from the
// viewer, the help or the password finds the row they left.
int KeepUserMarks(Wizard& w) {
  FileMarks& marks = w.fileMarks;
  const std::vector<ListedRow> rows = ListedRows(w);
  for (const ListedRow& row : rows) {
    if (row.entry >= 0) marks.ticked[row.entry] = row.ticked;
  }
  if (marks.action != w.choices.action || marks.group != w.choices.group) {
    marks.ticked.clear();
    marks.action = w.choices.action;
    marks.group = w.choices.group;
    return -1;
  }
  const int selected = w.ui().SelectedRow(Control::FileList);
  return selected >= 0 && static_cast<std::size_t>(selected) < rows.size()
             ? rows[static_cast<std::size_t>(selected)].entry
             : -1;
}

}  // namespace

void FillFilePage(Wizard& w) {
  platform::Ui& ui = w.ui();
  const Action action = w.choices.action;
  const core::Texts& t = w.session.texts;
  const std::string group = package::GroupName(w.session.package, w.choices.group);
  std::string heading(t(Text::FileListHeadingDefault));
  if (action == Action::CopyToFolder) {
    heading = t(Text::FileListHeadingCopy, group);
  } else if (session::IsInstall(action)) {
    heading = t(Text::FileListHeadingInstall, group);
  } else if (action == Action::RemoveAssociation) {
    heading = t(Text::FileListHeadingRemove, group);
  }
  ui.SetText(Control::FileListHeading, heading);
  ui.SetEnabled(Control::AliasField, action != Action::CopyToFolder);
  FillFileList(w, -1);
}

void FillFileList(Wizard& w, int keepFile) {
  platform::Ui& ui = w.ui();
  const int shownFile = KeepUserMarks(w);
  if (keepFile < 0) keepFile = shownFile;

  // Exactly the files the chosen target gets: what the user ticks is what is written.
  const std::vector<int> listed =
      session::FilesListed(w.session, w.choices.action, w.choices.target, w.choices.group);
  ui.ClearRows(Control::FileList);
  int keepRow = 0;
  for (std::size_t row = 0; row < listed.size(); ++row) {
    const int entry = listed[row];
    ui.AddRow(Control::FileList, RowText(w, entry), entry);
    const auto mark = w.fileMarks.ticked.find(entry);
    const bool ticked = mark != w.fileMarks.ticked.end() ? mark->second
                                                          : session::PreselectedFile(w.session.package, entry).ticked;
    ui.SetRowChecked(Control::FileList, static_cast<int>(row), ticked);
    if (entry == keepFile) keepRow = static_cast<int>(row);
  }
  if (!listed.empty()) ui.SelectRow(Control::FileList, keepRow);
}

std::string RowText(const Wizard& w, int entry) {
  if (!ValidEntry(w, entry)) return {};
  const package::FileEntry& file = w.session.package.files[static_cast<std::size_t>(entry)];
  const FileMarks::Refusals refused = RefusalsOf(w, entry);
  const Action action = w.choices.action;
  const core::Texts& t = w.session.texts;
  std::string text = file.name + package::LanguageNote(t, file);
  if (action != Action::CopyToFolder && action != Action::RemoveAssociation) {
    if (file.Has(flags::Optional)) text += t(Text::RowOptional);
    if (file.Has(flags::Compile)) {
      text += refused.compile ? std::string(t(Text::RowNotCompiled))
                              : t(Text::RowCompileOrder, OrdinalText(t, file.compileOrder));
    }
    if (file.Has(flags::AssociateDefaultJss)) {
      text += refused.association ? std::string(t(Text::RowNotMerged))
                                  : t(Text::RowMergeAndCompile, OrdinalText(t, file.compileOrder));
    }
  }
  // The script folder itself goes unsaid; any other folder is named, the script folder's macro
  // left out. The macro is matched in any case, as it is when the file is installed.
  std::string folder = text::ReplaceAllNoCase(file.destination, kScriptFolderMacro, "");
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  if (!folder.empty()) text += t(Text::RowFolder, folder);
  return text;
}

std::string OrdinalText(const core::Texts& texts, std::int32_t n) {
  if (n == 1) return std::string(texts(Text::OrdinalFirst));
  // English: 11th, 12th, 13th, else by the last digit (21st, 22nd, 23rd); French: "ème" for all.
  const std::int64_t magnitude = n < 0 ? -static_cast<std::int64_t>(n) : n;
  Text suffix = Text::OrdinalNumberTh;
  if (magnitude % 100 < 11 || magnitude % 100 > 13) {
    if (magnitude % 10 == 1) suffix = Text::OrdinalNumberSt;
    if (magnitude % 10 == 2) suffix = Text::OrdinalNumberNd;
    if (magnitude % 10 == 3) suffix = Text::OrdinalNumberRd;
  }
  return texts(suffix, text::Dec(n));
}

int SelectedFileEntry(Wizard& w) {
  platform::Ui& ui = w.ui();
  const int rows = ui.RowCount(Control::FileList);
  if (rows <= 0) return -1;
  int row = ui.SelectedRow(Control::FileList);
  if (row < 0 || row >= rows) {
    row = 0;
    ui.SelectRow(Control::FileList, 0);
  }
  const std::int64_t entry = ui.RowData(Control::FileList, row);
  return ValidEntry(w, entry) ? static_cast<int>(entry) : -1;
}

namespace {

// The menu item of one of the user's switches: enabled only where the file has the bit it
// switches off and the action is not the removal.
platform::MenuItem SwitchItem(const Wizard& w, int entry, Command command) {
  const package::FileEntry& file = w.session.package.files[static_cast<std::size_t>(entry)];
  const FileMarks::Refusals refused = RefusalsOf(w, entry);
  const bool compile = command == Command::ToggleCompile;
  const bool removal = w.choices.action == Action::RemoveAssociation;
  const bool enabled = !removal && file.Has(compile ? flags::Compile : flags::AssociateDefaultJss);
  const bool isRefused = compile ? refused.compile : refused.association;
  Text text = compile ? Text::MenuDoNotCompile : Text::MenuDoNotMerge;
  if (enabled && isRefused) text = compile ? Text::MenuCompile : Text::MenuMerge;
  return {command, std::string(w.session.texts(text)), enabled};
}

}  // namespace

void ShowFileContextMenu(Wizard& w) {
  if (w.currentPage != Control::FilePage) return;
  const int entry = SelectedFileEntry(w);
  if (entry < 0) return;
  w.ui().ShowPopupMenu({{Command::ViewFile, std::string(w.session.texts(Text::MenuView)), true},
                        {Command::None, "", true},
                        SwitchItem(w, entry, Command::ToggleCompile),
                        SwitchItem(w, entry, Command::ToggleAssociation)},
                       10, 10);
}

void ToggleRefusal(Wizard& w, Command command) {
  if (w.currentPage != Control::FilePage) return;
  const int entry = SelectedFileEntry(w);
  if (entry < 0) return;
  // Only what the menu offers: a switch it shows disabled changes nothing.
  if (!SwitchItem(w, entry, command).enabled) return;
  FileMarks::Refusals refused = RefusalsOf(w, entry);
  if (command == Command::ToggleCompile) {
    refused.compile = !refused.compile;
  } else {
    refused.association = !refused.association;
  }
  w.fileMarks.refused[entry] = refused;
  FillFileList(w, entry);
}

void CheckAll(Wizard& w) {
  if (w.currentPage != Control::FilePage) return;
  platform::Ui& ui = w.ui();
  const int rows = ui.RowCount(Control::FileList);
  for (int row = 0; row < rows; ++row) ui.SetRowChecked(Control::FileList, row, true);
}

std::string AliasRefusedText(const core::Texts& texts, const std::string& alias, char character) {
  const auto c = static_cast<unsigned char>(character);
  const std::string what = c < 0x20 || c == 0x7F ? std::string(texts(Text::AliasControlCharacter))
                                                 : texts(Text::AliasCharacter, std::string(1, character));
  // One pass: an alias holding "%2" stays as typed.
  return texts(Text::AliasRefused, alias, what);
}

bool AliasesAccepted(Wizard& w) {
  if (w.choices.action == Action::CopyToFolder) return true;
  platform::Ui& ui = w.ui();
  for (const std::string& alias : merge::AliasList(ui.Text(Control::AliasField))) {
    const std::optional<char> character = merge::AliasForbiddenCharacter(alias);
    if (!character) continue;
    w.session.log.AddLogLine("! Refused alias " + alias + " : a character an ini key cannot hold");
    ui.ShowMessage(std::string(w.session.texts(Text::TitleError)), AliasRefusedText(w.session.texts, alias, *character),
                   platform::MessageButtons::Ok);
    // Back where the alias is corrected, also when the window comes back from the box.
    w.focus.pendingFocus = Control::None;
    w.focus.focusCountdown = 0;
    w.focus.pageFocus = Control::AliasField;
    w.focus.rememberedFocus = Control::AliasField;
    ui.Focus(Control::AliasField);
    return false;
  }
  return true;
}

bool LeaveFilePage(Wizard& w, bool next) {
  // An alias that cannot be written is corrected here, before anything runs.
  if (next && !AliasesAccepted(w)) return false;
  w.choices.files.clear();
  for (const ListedRow& row : ListedRows(w)) {
    if (row.entry < 0) continue;
    const FileMarks::Refusals refused = RefusalsOf(w, row.entry);
    w.choices.files.push_back({row.entry, row.ticked, refused.compile, refused.association});
  }
  w.choices.aliases = w.ui().Text(Control::AliasField);
  return true;
}

}  // namespace velu::wizard
