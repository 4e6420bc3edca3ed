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

}  // namespace

void ShowPage(Installer& installer, Control page, int buttonSet) {
  platform::Ui& ui = installer.sys.ui;
  installer.focus.pendingFocus = Control::None;
  installer.focus.focusCountdown = 0;
  for (const Control p : kPages) ShowAndEnable(ui, p, false);
  for (const ButtonBit& b : kButtons) ShowAndEnable(ui, b.control, (buttonSet & b.bit) != 0);
  ShowAndEnable(ui, page, true);
  installer.currentPage = page;
  ui.SetStatusText("VeLu");
}

void LogPages::ShowPage(Control page, int buttonSet) { wizard::ShowPage(installer_, page, buttonSet); }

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
  ShowPage(installer, Control::WelcomePage, button_sets::Welcome);
  installer.sys.ui.Focus(Control::WelcomeText);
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
  const std::string shown = ui.Text(Control::GroupCombo);
  std::string wanted = shown.size() > 5 ? shown.substr(5) : std::string();  // after "Jaws "
  if (shown.empty()) {
    for (const package::ScriptGroup& group : groups) {
      if (text::StartsWith(group.name, installer.runningJawsVersion)) {
        wanted = group.name;
        break;
      }
    }
  }
  ui.ClearRows(Control::GroupCombo);
  int preselected = 0;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    ui.AddRow(Control::GroupCombo, "Jaws " + groups[i].name, static_cast<std::int64_t>(i));
    if (!wanted.empty() && groups[i].name == wanted) preselected = static_cast<int>(i);
  }
  ui.SelectRow(Control::GroupCombo, preselected);
  installer.selectedGroup = preselected;
  if (!groups.empty()) ui.SetText(Control::AliasField, groups[static_cast<std::size_t>(preselected)].alias);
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
  return index;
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
