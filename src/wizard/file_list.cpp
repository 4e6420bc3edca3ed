#include "wizard/file_list.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/fatal.h"
#include "core/text.h"
#include "merge/aliases.h"
#include "package/language_files.h"
#include "wizard/wizard_pages.h"

namespace velu::wizard {

using platform::Control;
namespace flags = package::file_flags;

namespace {

constexpr const char* kScriptFolderMacro = "%JawsScriptPath%";

bool ValidEntry(const Installer& installer, std::int64_t entry) {
  return entry >= 0 && static_cast<std::size_t>(entry) < installer.package.files.size();
}

// The sort key of a row: destination and name as the package spells them, in Windows-1252 with
// the ASCII letters lower-cased (other letters keep their case).
std::string SortKey(const package::FileEntry& file) {
  std::string key = text::Utf8ToCp1252Lossy(file.destination + file.name);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

// The check marks on the list now belong to the files they name; they are forgotten when the
// list is about to show another action's or another group's files. Returns the file of the
// selected row while the list keeps showing the same files (-1 otherwise), so that a user back
// from the viewer, the help or the password finds the row they left.
int KeepUserMarks(Installer& installer, int group) {
  FileMarks& marks = installer.fileMarks;
  const std::vector<FileRow> rows = FileRowsInDisplayOrder(installer);
  for (const FileRow& row : rows) {
    if (row.entry >= 0) marks.checked[row.entry] = row.checked;
  }
  if (marks.actionFlags != installer.actionFlags || marks.group != group) {
    marks.checked.clear();
    marks.actionFlags = installer.actionFlags;
    marks.group = group;
    return -1;
  }
  const int selected = installer.sys.ui.SelectedRow(Control::FileList);
  return selected >= 0 && static_cast<std::size_t>(selected) < rows.size()
             ? rows[static_cast<std::size_t>(selected)].entry
             : -1;
}

}  // namespace

package::FileTarget FileTargetOf(Installer& installer) {
  if ((installer.actionFlags & action_flags::CopyToFolder) != 0) return {package::TargetKind::Copy, ""};
  const jaws::JawsInstallation* target = installer.SelectedInstallation();
  if (target == nullptr || target->kind == jaws::InstallationKind::ChosenFolder) return {};
  return {package::TargetKind::LanguageFolder, text::LowerUtf8(core::LanguageCode(target->language))};
}

void FillFilePage(Installer& installer) {
  platform::Ui& ui = installer.sys.ui;
  const int action = installer.actionFlags;
  const std::string start = "Groupe de fichiers scripts, de Jaws " + package::GroupName(installer.package, installer.selectedGroup);
  std::string heading = "Fichiers a traiter";
  if ((action & action_flags::CopyToFolder) != 0) {
    heading = start + ", à copier";
  } else if ((action & action_flags::Install) != 0) {
    heading = start + ", à installer";
  } else if ((action & action_flags::RemoveAssociation) != 0) {
    heading = start + ", pour retirer l'association avec le Default.JSS";
  }
  ui.SetText(Control::FileListHeading, heading);
  ui.SetEnabled(Control::AliasField, (action & action_flags::CopyToFolder) == 0);
  FillFileList(installer, -1);
}

void FillFileList(Installer& installer, int keepFile) {
  platform::Ui& ui = installer.sys.ui;
  const int group = SelectedGroup(installer);
  const int shownFile = KeepUserMarks(installer, group);
  if (keepFile < 0) keepFile = shownFile;

  const std::vector<package::FileEntry>& files = installer.package.files;
  const bool removal = (installer.actionFlags & action_flags::RemoveAssociation) != 0;
  struct Listed {
    int entry;
    std::string key;
  };
  std::vector<Listed> listed;
  // Exactly the files the chosen target gets: what the user ticks is what is written.
  for (const int i : package::FilesForTarget(files, group, FileTargetOf(installer), installer.package.unlocked)) {
    const package::FileEntry& file = files[static_cast<std::size_t>(i)];
    if (removal && !file.Has(flags::AssociateDefaultJss)) continue;
    listed.push_back({i, SortKey(file)});
  }
  std::stable_sort(listed.begin(), listed.end(),
                   [](const Listed& a, const Listed& b) { return a.key < b.key; });

  ui.ClearRows(Control::FileList);
  int keepRow = 0;
  for (std::size_t row = 0; row < listed.size(); ++row) {
    const int entry = listed[row].entry;
    ui.AddRow(Control::FileList, RowText(installer, entry), entry);
    const auto mark = installer.fileMarks.checked.find(entry);
    const bool checked = mark != installer.fileMarks.checked.end()
                             ? mark->second
                             : !files[static_cast<std::size_t>(entry)].Has(flags::Optional);
    ui.SetRowChecked(Control::FileList, static_cast<int>(row), checked);
    if (entry == keepFile) keepRow = static_cast<int>(row);
  }
  if (!listed.empty()) ui.SelectRow(Control::FileList, keepRow);
}

std::string RowText(const Installer& installer, int entry) {
  if (!ValidEntry(installer, entry)) return {};
  const package::FileEntry& file = installer.package.files[static_cast<std::size_t>(entry)];
  const int action = installer.actionFlags;
  std::string text = file.name + package::LanguageNote(file);
  if ((action & (action_flags::CopyToFolder | action_flags::RemoveAssociation)) == 0) {
    if (file.Has(flags::Optional)) text += ", optionnel";
    if (file.Has(flags::Compile)) {
      text += file.Has(flags::CompileRefused) ? ", Ne pas compiler"
                                              : ", A compiler en " + OrdinalText(file.compileOrder);
    }
    if (file.Has(flags::AssociateDefaultJss)) {
      text += file.Has(flags::AssociationRefused)
                  ? ", Ne pas autoriser l'association avec le Default.JSS"
                  : ", Autoriser l'association avec le Default.JSS et compiler en " +
                        OrdinalText(file.compileOrder);
    }
  }
  // The script folder itself goes unsaid; any other folder is named, the script folder's macro
  // left out. The macro is matched in any case, as it is when the file is installed.
  std::string folder = text::ReplaceAllNoCase(file.destination, kScriptFolderMacro, "");
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  if (!folder.empty()) text += ", dans " + folder;
  return text;
}

std::string OrdinalText(std::int32_t n) { return n == 1 ? "premier" : text::Dec(n) + "ème"; }

int SelectedFileEntry(Installer& installer) {
  platform::Ui& ui = installer.sys.ui;
  const int rows = ui.RowCount(Control::FileList);
  if (rows <= 0) return -1;
  int row = ui.SelectedRow(Control::FileList);
  if (row < 0 || row >= rows) {
    row = 0;
    ui.SelectRow(Control::FileList, 0);
  }
  const std::int64_t entry = ui.RowData(Control::FileList, row);
  return ValidEntry(installer, entry) ? static_cast<int>(entry) : -1;
}

namespace {

// The menu item of one of the user's switches: enabled only where the file has the bit it
// switches off and the action is not the removal.
platform::MenuItem SwitchItem(const Installer& installer, const package::FileEntry& file,
                              platform::Command command) {
  const bool compile = command == platform::Command::ToggleCompile;
  const bool removal = (installer.actionFlags & action_flags::RemoveAssociation) != 0;
  const bool enabled = !removal && file.Has(compile ? flags::Compile : flags::AssociateDefaultJss);
  const bool refused = file.Has(compile ? flags::CompileRefused : flags::AssociationRefused);
  std::string text = compile ? "Ne pas compiler" : "Ne pas autoriser l'association avec le Default.JSS";
  if (enabled && refused) text = compile ? "A compiler" : "Autoriser l'association avec le Default.JSS";
  return {command, text, enabled};
}

}  // namespace

void ShowFileContextMenu(Installer& installer) {
  if (installer.currentPage != Control::FilePage) return;
  const int entry = SelectedFileEntry(installer);
  if (entry < 0) return;
  const package::FileEntry& file = installer.package.files[static_cast<std::size_t>(entry)];
  installer.sys.ui.ShowPopupMenu({{platform::Command::ViewFile, "Visualiser", true},
                                  {platform::Command::None, "", true},
                                  SwitchItem(installer, file, platform::Command::ToggleCompile),
                                  SwitchItem(installer, file, platform::Command::ToggleAssociation)},
                                 10, 10);
}

void ToggleFileFlag(Installer& installer, std::int32_t refusalFlag) {
  if (installer.currentPage != Control::FilePage) return;
  const int entry = SelectedFileEntry(installer);
  if (entry < 0) return;
  package::FileEntry& file = installer.package.files[static_cast<std::size_t>(entry)];
  const platform::Command command = refusalFlag == flags::CompileRefused ? platform::Command::ToggleCompile
                                                                          : platform::Command::ToggleAssociation;
  // Only what the menu offers: a switch it shows disabled changes nothing.
  if (!SwitchItem(installer, file, command).enabled) return;
  file.flags ^= refusalFlag;
  FillFileList(installer, entry);
}

void CheckAll(Installer& installer) {
  if (installer.currentPage != Control::FilePage) return;
  platform::Ui& ui = installer.sys.ui;
  const int rows = ui.RowCount(Control::FileList);
  for (int row = 0; row < rows; ++row) ui.SetRowChecked(Control::FileList, row, true);
}

std::string AliasRefusedText(const std::string& alias, char character) {
  const auto c = static_cast<unsigned char>(character);
  const std::string what = c < 0x20 || c == 0x7F ? "un caractère de contrôle"
                                                 : "le caractère \"" + std::string(1, character) + "\"";
  return "L'alias \"" + alias + "\" contient " + what + " qui n'est pas autorisé !\n"
         "Un alias ne peut contenir ni crochet, ni signe égal, ni caractère de contrôle.";
}

bool AliasesAccepted(Installer& installer) {
  if ((installer.actionFlags & action_flags::CopyToFolder) != 0) return true;
  platform::Ui& ui = installer.sys.ui;
  for (const std::string& alias : merge::AliasList(AliasesToDeclare(installer))) {
    const std::optional<char> character = merge::AliasForbiddenCharacter(alias);
    if (!character) continue;
    installer.log.AddLogLine("! Refused alias " + alias + " : a character an ini key cannot hold");
    ui.ShowMessage("Erreur", AliasRefusedText(alias, *character), platform::MessageButtons::Ok);
    // Back where the alias is corrected, also when the window comes back from the box.
    installer.focus.pendingFocus = Control::None;
    installer.focus.focusCountdown = 0;
    installer.focus.pageFocus = Control::AliasField;
    installer.focus.rememberedFocus = Control::AliasField;
    ui.Focus(Control::AliasField);
    return false;
  }
  return true;
}

}  // namespace velu::wizard
