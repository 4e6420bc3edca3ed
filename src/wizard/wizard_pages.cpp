#include "wizard/wizard_pages.h"

#include <array>
#include <string>

#include "core/fatal.h"
#include "core/text.h"

namespace velu::wizard {

using platform::Control;

namespace {

constexpr std::array<Control, 8> kPages = {
    Control::WelcomePage, Control::ActionPage, Control::TargetPage, Control::GroupPage,
    Control::FilePage,    Control::ProgressPage, Control::ViewerPage, Control::LogPage};

struct ButtonBit {
  Control control;
  int bit;
};
constexpr std::array<ButtonBit, 5> kButtons = {{{Control::HelpButton, core::buttons::Help},
                                                {Control::NextButton, core::buttons::Next},
                                                {Control::ActionButton, core::buttons::Action},
                                                {Control::BackButton, core::buttons::Back},
                                                {Control::CancelButton, core::buttons::Cancel}}};

void ShowAndEnable(platform::Ui& ui, Control control, bool on) {
  ui.SetVisible(control, on);
  ui.SetEnabled(control, on);
}

bool IsBlank(const std::string& s) { return text::Trim(s).empty(); }

// Qualifies the author of a certified package in the summary.
constexpr const char* kCertifiedWord = "officiel";

// The group's aliases go into the alias field when the group changes (the first time included),
// never merely because the group is read again: a typed alias must reach ConfigNames.Ini.
void ShowGroupAliases(Installer& installer, int group) {
  if (group == installer.aliasGroup) return;
  const std::vector<package::ScriptGroup>& groups = installer.package.groups;
  if (group < 0 || static_cast<std::size_t>(group) >= groups.size()) return;
  installer.sys.ui.SetText(Control::AliasField, groups[static_cast<std::size_t>(group)].alias);
  installer.aliasGroup = group;
}

}  // namespace

// A page's explanation, which the page focuses first so that a screen reader reads it, is also
// the description of the control the focus moves to next: the screen reader's command for the
// focused control's description says it again once the focus has moved. (The headings of the
// file and progress pages are their lists' labels, which name the lists already.)
struct Explanation {
  Control page;
  Control explanation;
  Control control;
};
constexpr std::array<Explanation, 2> kExplanations = {{
    {Control::WelcomePage, Control::WelcomeText, Control::NextButton},
    {Control::GroupPage, Control::GroupExplanation, Control::GroupCombo},
}};

void ShowPage(Installer& installer, Control page, int buttonSet, Control focusNow) {
  platform::Ui& ui = installer.sys.ui;
  installer.focus.pendingFocus = Control::None;
  installer.focus.focusCountdown = 0;
  for (const Explanation& e : kExplanations)
    ui.SetAccessibleDescription(e.control, e.page == page ? ui.Text(e.explanation) : "");
  // What stays or comes on screen first, then the focus, and only then the rest goes: hiding the
  // control that has the focus would move it to the window for a moment, and a screen reader
  // would read that stop before the control meant.
  ShowAndEnable(ui, page, true);
  for (const ButtonBit& b : kButtons) {
    if ((buttonSet & b.bit) != 0) ShowAndEnable(ui, b.control, true);
  }
  installer.currentPage = page;
  if (focusNow != Control::None) ui.Focus(focusNow);
  for (const Control p : kPages) {
    if (p != page) ShowAndEnable(ui, p, false);
  }
  for (const ButtonBit& b : kButtons) {
    if ((buttonSet & b.bit) == 0) ShowAndEnable(ui, b.control, false);
  }
  ui.SetStatusText("VeLu");
}

void LogPages::ShowPage(Control page, int buttonSet, Control focusNow) {
  wizard::ShowPage(installer_, page, buttonSet, focusNow);
}

void FillWelcomePage(Installer& installer) {
  platform::Ui& ui = installer.sys.ui;
  const package::PackageInfo& info = installer.package.info;
  std::string welcome =
      "Bienvenue dans l'assistant d'installation de scripts pour la revue d'écran JAWS !\n"
      "Cet assistant va vous guider durant l'installation des scripts";
  if (!IsBlank(info.scriptVersion)) welcome += ", version " + info.scriptVersion;
  welcome += (info.packageFlags & package::package_flags::Certified) != 0 ? ", certifiés par " : ", de ";
  welcome += info.author + ",";
  welcome += " permétant l'amélioration de l'accéssibilité de l'application " + info.applicationName;
  if (!IsBlank(info.applicationVersion)) welcome += " version " + info.applicationVersion;
  welcome += ".";
  std::string recommendation;
  if (!IsBlank(info.recommendedJaws)) recommendation += " pour Jaws " + info.recommendedJaws;
  if (!IsBlank(info.recommendedWith)) recommendation += " avec " + info.recommendedWith;
  if (!recommendation.empty()) welcome += " Recommandé" + recommendation + ".";
  if (!IsBlank(info.comments)) welcome += "\nCommentaires : " + info.comments;

  ui.SetText(Control::WelcomeText, welcome);
  ui.SetText(Control::AuthorField, info.author);
  ui.SetText(Control::ContactField, info.contact);
  ui.SetText(Control::ScriptField,
             info.scriptVersion + " pour " + info.applicationName + " " + info.applicationVersion);
  ui.SetText(Control::RecommendationField, recommendation);
  ShowAndEnable(ui, Control::VersionCheckButton,
                (info.packageFlags & package::package_flags::OfferVersionCheck) != 0);
  ShowAndEnable(ui, Control::AuthorSiteButton, !info.authorSite.empty());
  ShowAndEnable(ui, Control::ApplicationSiteButton, !info.applicationSite.empty());
}

void EnterWelcomePage(Installer& installer) {
  FillWelcomePage(installer);
  ShowPage(installer, Control::WelcomePage, button_sets::Welcome, Control::WelcomeText);
  installer.focus.pageFocus = Control::NextButton;
  installer.focus.pendingFocus = Control::NextButton;
  installer.memPageInUse = Control::WelcomePage;
}

void FillActionCombo(Installer& installer) {
  platform::Ui& ui = installer.sys.ui;
  ui.AddRow(Control::ActionCombo, "Installer les fichiers", 0);
  ui.AddRow(Control::ActionCombo, "Installer les fichiers après la sauvegarde des anciens scrips", 1);
  ui.AddRow(Control::ActionCombo, "Copier les fichiers dans un dossier", 2);
  for (const package::FileEntry& file : installer.package.files) {
    if (file.Has(package::file_flags::AssociateDefaultJss)) {
      ui.AddRow(Control::ActionCombo, "Retirer l'association du Default.JSS", 3);
      break;
    }
  }
  ui.SelectRow(Control::ActionCombo, 1);
}

void FillVersionCombo(Installer& installer) {
  platform::Ui& ui = installer.sys.ui;
  const std::string previous = ui.Text(Control::VersionCombo);
  ui.ClearRows(Control::VersionCombo);
  const bool showShared = ui.IsChecked(Control::SharedFoldersCheckBox);
  int preselected = 0;
  int rows = 0;
  for (std::size_t i = 0; i < installer.installations.size(); ++i) {
    const jaws::JawsInstallation& entry = installer.installations[i];
    if (entry.kind == jaws::InstallationKind::SharedSettings && !showShared) continue;
    // A later match wins over an earlier one.
    if (entry.running && previous.empty()) {
      preselected = rows;
    } else if (entry.name == previous) {
      preselected = rows;
    }
    ui.AddRow(Control::VersionCombo, entry.name, static_cast<std::int64_t>(i));
    ++rows;
  }
  ui.SelectRow(Control::VersionCombo, preselected);
  RefreshLanguageAndFolder(installer);
}

void RefreshLanguageAndFolder(Installer& installer) {
  platform::Ui& ui = installer.sys.ui;
  const int rows = ui.RowCount(Control::VersionCombo);
  const int selected = ui.SelectedRow(Control::VersionCombo);
  if (rows > 0 && selected == rows - 1) {
    // The chosen-folder entry: the folder is typed or browsed, there is no language.
    for (const Control c : {Control::FolderLabel, Control::FolderField, Control::BrowseButton})
      ui.SetEnabled(c, true);
    ui.SetEnabled(Control::LanguageLabel, false);
    ui.SetEnabled(Control::LanguageCombo, false);
    return;
  }
  std::string previousLanguage = ui.Text(Control::LanguageCombo);
  if (previousLanguage.empty()) previousLanguage = "Français";
  ui.ClearRows(Control::LanguageCombo);

  const std::int64_t index = ui.RowData(Control::VersionCombo, selected);
  std::string languages;
  if (index >= 0 && static_cast<std::size_t>(index) < installer.installations.size()) {
    installer.selectedInstallation = static_cast<int>(index);
    languages = installer.installations[static_cast<std::size_t>(index)].languages;
  }
  int count = 0;
  int frenchRow = -1;
  int matchRow = -1;
  std::size_t start = 0;
  for (std::size_t bar = languages.find('|'); bar != std::string::npos;
       start = bar + 1, bar = languages.find('|', start)) {
    const std::string code = text::LowerUtf8(std::string_view(languages).substr(start, bar - start));
    const std::string display = core::LanguageDisplayName(code);
    if (code == "fra") frenchRow = count;
    ui.AddRow(Control::LanguageCombo, display, count);
    if (display == previousLanguage) matchRow = count;
    ++count;
  }
  ui.SelectRow(Control::LanguageCombo, matchRow >= 0 ? matchRow : frenchRow >= 0 ? frenchRow : 0);

  for (const Control c : {Control::FolderLabel, Control::FolderField, Control::BrowseButton})
    ui.SetEnabled(c, false);
  ui.SetEnabled(Control::LanguageLabel, count > 0);
  ui.SetEnabled(Control::LanguageCombo, count > 0);
}

void FillGroupCombo(Installer& installer) {
  platform::Ui& ui = installer.sys.ui;
  const std::vector<package::ScriptGroup>& groups = installer.package.groups;
  // The group shown before stays chosen. Taken by its row rather than by the text after "Jaws ",
  // so that two groups of the same name, or a name the combo cannot show, stay apart.
  int preselected = -1;
  const int shownRow = ui.SelectedRow(Control::GroupCombo);
  if (shownRow >= 0 && shownRow < ui.RowCount(Control::GroupCombo)) {
    const std::int64_t data = ui.RowData(Control::GroupCombo, shownRow);
    if (data >= 0 && static_cast<std::size_t>(data) < groups.size()) preselected = static_cast<int>(data);
  }
  if (preselected < 0) {
    // First fill: the group made for the running JAWS (the first one when none runs).
    for (std::size_t i = 0; i < groups.size(); ++i) {
      if (text::StartsWith(groups[i].name, installer.runningJawsVersion)) {
        preselected = static_cast<int>(i);
        break;
      }
    }
  }
  if (preselected < 0) preselected = 0;
  ui.ClearRows(Control::GroupCombo);
  for (std::size_t i = 0; i < groups.size(); ++i)
    ui.AddRow(Control::GroupCombo, "Jaws " + groups[i].name, static_cast<std::int64_t>(i));
  if (groups.empty()) return;
  ui.SelectRow(Control::GroupCombo, preselected);
  installer.selectedGroup = preselected;
  ShowGroupAliases(installer, preselected);
}

int SelectedGroup(Installer& installer) {
  platform::Ui& ui = installer.sys.ui;
  const std::size_t groups = installer.package.groups.size();
  const int rows = ui.RowCount(Control::GroupCombo);
  if (groups == 0 || static_cast<std::size_t>(rows) != groups) {
    LogPages pages(installer);
    installer.log.ReportError(pages, "! CroupList$()=" + text::Dec(static_cast<std::int64_t>(groups)) +
                                         " and #GroupFileListG=" + text::Dec(rows));
    installer.selectedGroup = 0;
    return 0;
  }
  int index = ui.SelectedRow(Control::GroupCombo);
  if (index < 0 || index >= rows) {
    ui.SelectRow(Control::GroupCombo, 0);
    index = 0;
  }
  installer.selectedGroup = index;
  ShowGroupAliases(installer, index);
  return index;
}

std::string AliasesToDeclare(Installer& installer) { return installer.sys.ui.Text(Control::AliasField); }

int ActionFlagsOf(const std::string& actionText) {
  if (actionText == kActionCopy) return action_flags::CopyToFolder;
  if (actionText == kActionInstall) return action_flags::Install;
  if (actionText == kActionInstallAfterBackup) return action_flags::InstallAfterBackup;
  if (actionText == kActionRemove) return action_flags::RemoveAssociation;
  return 0;
}

void ReadActionFlags(Installer& installer) {
  installer.actionFlags = ActionFlagsOf(installer.sys.ui.Text(Control::ActionCombo));
}

void SetDestinationPrompt(Installer& installer, bool preselectFolder) {
  platform::Ui& ui = installer.sys.ui;
  const std::string action = ui.Text(Control::ActionCombo);
  if (action == kActionCopy) {
    ui.SetText(Control::DestinationPrompt, "Sélectionner le dossier pour la copie : ");
    const int rows = ui.RowCount(Control::VersionCombo);
    if (preselectFolder && rows > 0) {
      ui.SelectRow(Control::VersionCombo, rows - 1);  // "Choix d'un dossier"
      RefreshLanguageAndFolder(installer);
    }
  } else if (action == kActionInstall || action == kActionInstallAfterBackup) {
    ui.SetText(Control::DestinationPrompt, "Sélectionner le dossier d'installation : ");
  } else if (action == kActionRemove) {
    ui.SetText(Control::DestinationPrompt, "Sélectionner le dossier d'où doit être retirer l'association : ");
  }
}

void ReadTarget(Installer& installer) {
  platform::Ui& ui = installer.sys.ui;
  const std::string folder = ui.Text(Control::FolderField);
  for (jaws::JawsInstallation& entry : installer.installations) {
    if (entry.kind == jaws::InstallationKind::ChosenFolder) entry.destinationFolder = folder;
  }
  const int row = ui.SelectedRow(Control::VersionCombo);
  const std::int64_t index = row >= 0 ? ui.RowData(Control::VersionCombo, row) : -1;
  installer.selectedInstallation =
      index >= 0 && static_cast<std::size_t>(index) < installer.installations.size() ? static_cast<int>(index) : -1;
  jaws::JawsInstallation* selected = installer.SelectedInstallation();
  if (selected == nullptr || selected->kind == jaws::InstallationKind::ChosenFolder) return;
  selected->language = ui.Text(Control::LanguageCombo);
  const std::string code = core::LanguageCode(selected->language);
  // Without a language the settings folder itself, not a path with a doubled separator.
  selected->destinationFolder = code.empty() ? selected->scriptBasePath : selected->scriptBasePath + code + "\\";
}

void WriteSummary(Installer& installer) {
  platform::Ui& ui = installer.sys.ui;
  core::Log& log = installer.log;
  const package::PackageInfo& info = installer.package.info;
  const bool certified = (info.packageFlags & package::package_flags::Certified) != 0;
  std::string author = " Auteur " + std::string(certified ? kCertifiedWord : "") + " :";
  // The line names the author; without the name it would announce nobody.
  if (!info.author.empty()) author += " " + info.author;
  const std::string groupName = package::GroupName(installer.package, installer.selectedGroup);
  const jaws::JawsInstallation* target = installer.SelectedInstallation();

  log.ClearProgress();
  log.AddProgressLine("* Déscription du groupe de fichiers scripts :");
  log.AddProgressLine(" Pour l'application : " + info.applicationName + " " + info.applicationVersion);
  log.AddProgressLine(" Version : " + info.scriptVersion);
  log.AddProgressLine(author);
  log.AddProgressLine(" Fonctionnant avec Jaws " + groupName);
  log.AddProgressLine("");
  log.AddProgressLine("* Dossier de destination : ");
  log.AddProgressLine(" " + (target ? target->name : std::string()) + ", " + (target ? target->language : std::string()));
  log.AddProgressLine(" " + (target ? target->destinationFolder : std::string()));
  log.AddProgressLine("");
  log.AddProgressLine("* " + ui.Text(Control::ActionCombo));
  log.AddProgressLine("");
  ui.MoveCaretToStart(Control::ProgressList);
}

std::vector<FileRow> FileRowsInDisplayOrder(Installer& installer) {
  platform::Ui& ui = installer.sys.ui;
  std::vector<FileRow> rows;
  const int count = ui.RowCount(Control::FileList);
  rows.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
  for (int row = 0; row < count; ++row) {
    const std::int64_t data = ui.RowData(Control::FileList, row);
    const bool valid = data >= 0 && static_cast<std::size_t>(data) < installer.package.files.size();
    rows.push_back({valid ? static_cast<int>(data) : -1, ui.IsRowChecked(Control::FileList, row)});
  }
  return rows;
}

}  // namespace velu::wizard
