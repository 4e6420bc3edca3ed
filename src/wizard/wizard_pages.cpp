#include "wizard/wizard_pages.h"

#include <array>
#include <string>
#include <vector>

#include "core/fatal.h"
#include "core/text.h"
#include "session/preselection.h"
#include "wizard/navigation.h"

namespace velu::wizard {

using core::Text;

using platform::Control;
using session::Action;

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

// The group's aliases go into the alias field when the group changes (the first time included),
// never merely because the group is read again: a typed alias must reach ConfigNames.Ini.
void ShowGroupAliases(Wizard& w, int group) {
  if (group == w.aliasGroup) return;
  const std::vector<package::ScriptGroup>& groups = w.session.package.groups;
  if (group < 0 || static_cast<std::size_t>(group) >= groups.size()) return;
  w.ui().SetText(Control::AliasField, groups[static_cast<std::size_t>(group)].alias);
  w.aliasGroup = group;
}

// The installation a row of the version combo stands for, or -1.
int InstallationOfRow(Wizard& w, int row) {
  platform::Ui& ui = w.ui();
  if (row < 0 || row >= ui.RowCount(Control::VersionCombo)) return -1;
  const std::int64_t index = ui.RowData(Control::VersionCombo, row);
  return index >= 0 && static_cast<std::size_t>(index) < w.session.installations.size() ? static_cast<int>(index)
                                                                                          : -1;
}

// The language code a row of the language combo stands for, or "".
std::string LanguageOfRow(Wizard& w, int row) {
  platform::Ui& ui = w.ui();
  if (row < 0 || row >= ui.RowCount(Control::LanguageCombo)) return {};
  const std::int64_t k = ui.RowData(Control::LanguageCombo, row);
  return k >= 0 && static_cast<std::size_t>(k) < w.languageCodes.size() ? w.languageCodes[static_cast<std::size_t>(k)]
                                                                        : std::string();
}

}  // namespace

void ShowPage(Wizard& w, Control page, int buttonSet, Control focusNow) {
  platform::Ui& ui = w.ui();
  w.focus.pendingFocus = Control::None;
  w.focus.focusCountdown = 0;
  // A page's explanation, which the page focuses first so that a screen reader reads it, is also
  // the description of the control the focus moves to next: the screen reader's command for the
  // focused control's description says it again once the focus has moved. (The headings of the
  // file and progress pages are their lists' labels, which name the lists already.)
  for (const PageDescription& p : Pages()) {
    if (p.explanation != Control::None)
      ui.SetAccessibleDescription(p.pendingFocus, p.page == page ? ui.Text(p.explanation) : "");
  }
  // What stays or comes on screen first, then the focus, and only then the rest goes: hiding the
  // control that has the focus would move it to the window for a moment, and a screen reader
  // would read that stop before the control meant.
  ShowAndEnable(ui, page, true);
  for (const ButtonBit& b : kButtons) {
    if ((buttonSet & b.bit) != 0) ShowAndEnable(ui, b.control, true);
  }
  w.currentPage = page;
  if (focusNow != Control::None) ui.Focus(focusNow);
  for (const Control p : kPages) {
    if (p != page) ShowAndEnable(ui, p, false);
  }
  for (const ButtonBit& b : kButtons) {
    if ((buttonSet & b.bit) == 0) ShowAndEnable(ui, b.control, false);
  }
  ui.SetStatusText(std::string(w.session.texts(Text::StatusText)));
}

void LogPages::ShowPage(Control page, int buttonSet, Control focusNow) {
  wizard::ShowPage(wizard_, page, buttonSet, focusNow);
}

void SetControlTexts(platform::Ui& ui, const core::Texts& texts) {
  struct Caption {
    Control control;
    Text text;
  };
  static constexpr std::array<Caption, 25> kCaptions = {{
      {Control::ScriptLabel, Text::LabelScript},
      {Control::AuthorLabel, Text::LabelAuthor},
      {Control::ContactLabel, Text::LabelContact},
      {Control::RecommendationLabel, Text::LabelRecommended},
      {Control::AuthorSiteButton, Text::ButtonAuthorSite},
      {Control::ApplicationSiteButton, Text::ButtonApplicationSite},
      {Control::VersionCheckButton, Text::ButtonVersionCheck},
      {Control::ActionPrompt, Text::ActionPrompt},
      {Control::RestartCheckBox, Text::RestartCheckBox},
      {Control::SharedFoldersCheckBox, Text::SharedFoldersCheckBox},
      {Control::LanguageLabel, Text::LanguageLabel},
      {Control::FolderLabel, Text::FolderLabel},
      {Control::BrowseButton, Text::BrowseButton},
      {Control::GroupExplanation, Text::GroupExplanation},
      {Control::GroupPrompt, Text::GroupPrompt},
      {Control::ContextMenuButton, Text::ContextMenuButton},
      {Control::FileListHeading, Text::FileListHeadingInitial},
      {Control::FileList, Text::FileListColumn},
      {Control::AliasLabel, Text::AliasLabel},
      {Control::ProgressHeading, Text::ProgressHeading},
      {Control::ActionButton, Text::ButtonActionInitial},
      {Control::NextButton, Text::ButtonNext},
      {Control::HelpButton, Text::ButtonHelp},
      {Control::BackButton, Text::ButtonBack},
      {Control::CancelButton, Text::ButtonCancel},
  }};
  for (const Caption& c : kCaptions) ui.SetText(c.control, std::string(texts(c.text)));
  // No label comes before the log: named for a screen reader.
  ui.SetAccessibleName(Control::LogList, std::string(texts(Text::AccessibleNameLog)));
}

void FillWelcomePage(Wizard& w) {
  platform::Ui& ui = w.ui();
  const package::PackageInfo& info = w.session.package.info;
  const core::Texts& t = w.session.texts;
  std::string welcome = std::string(t(Text::WelcomeHeading)) + std::string(t(Text::WelcomeGuide));
  if (!IsBlank(info.scriptVersion)) welcome += t(Text::WelcomeScriptVersion, info.scriptVersion);
  welcome += t((info.packageFlags & package::package_flags::Certified) != 0 ? Text::WelcomeCertifiedBy : Text::WelcomeBy,
               info.author);
  std::string application = info.applicationName;
  if (!IsBlank(info.applicationVersion)) application += t(Text::WelcomeApplicationVersion, info.applicationVersion);
  welcome += t(Text::WelcomeApplication, application);
  welcome += t(Text::WelcomeEnd);
  std::string recommendation;
  if (!IsBlank(info.recommendedJaws)) recommendation += t(Text::RecommendedForJaws, info.recommendedJaws);
  if (!IsBlank(info.recommendedWith)) recommendation += t(Text::RecommendedWith, info.recommendedWith);
  if (!recommendation.empty()) welcome += t(Text::WelcomeRecommended, recommendation);
  if (!IsBlank(info.comments)) welcome += t(Text::WelcomeComments, info.comments);

  ui.SetText(Control::WelcomeText, welcome);
  ui.SetText(Control::AuthorField, info.author);
  ui.SetText(Control::ContactField, info.contact);
  ui.SetText(Control::ScriptField,
             t(Text::ScriptFieldText, info.scriptVersion, info.applicationName, info.applicationVersion));
  ui.SetText(Control::RecommendationField, recommendation);
  ShowAndEnable(ui, Control::VersionCheckButton,
                (info.packageFlags & package::package_flags::OfferVersionCheck) != 0);
  ShowAndEnable(ui, Control::AuthorSiteButton, !info.authorSite.empty());
  ShowAndEnable(ui, Control::ApplicationSiteButton, !info.applicationSite.empty());
}

void FillActionCombo(Wizard& w) {
  platform::Ui& ui = w.ui();
  int preselected = 0;
  for (const session::ActionRow& row : session::OfferedActions(w.session.package)) {
    if (row.action == session::kPreselectedAction) preselected = ui.RowCount(Control::ActionCombo);
    ui.AddRow(Control::ActionCombo, std::string(w.session.texts(row.text)), static_cast<std::int64_t>(row.action));
  }
  ui.SelectRow(Control::ActionCombo, preselected);
  ui.SetChecked(Control::RestartCheckBox,
                session::PreselectedRestart(w.session.package) == jaws::RestartChoice::AskIfRunning);
}

void ReadActionPage(Wizard& w) {
  platform::Ui& ui = w.ui();
  const int row = ui.SelectedRow(Control::ActionCombo);
  const std::int64_t action = row >= 0 && row < ui.RowCount(Control::ActionCombo) ? ui.RowData(Control::ActionCombo, row) : -1;
  w.choices.action = Action::None;
  for (const session::ActionRow& known : session::kActions) {
    if (static_cast<std::int64_t>(known.action) == action) w.choices.action = known.action;
  }
  // The check box asks at the end whether to restart a JAWS that runs.
  w.choices.restart =
      ui.IsChecked(Control::RestartCheckBox) ? jaws::RestartChoice::AskIfRunning : jaws::RestartChoice::Never;
}

void SetDestinationPrompt(Wizard& w, bool preselectFolder) {
  platform::Ui& ui = w.ui();
  const session::ActionRow* row = session::ActionRowOf(w.choices.action);
  if (row == nullptr) return;  // no action: the prompt as it was
  ui.SetText(Control::DestinationPrompt, std::string(w.session.texts(row->destinationPrompt)));
  const int rows = ui.RowCount(Control::VersionCombo);
  if (row->action == Action::CopyToFolder && preselectFolder && rows > 0) {
    ui.SelectRow(Control::VersionCombo, rows - 1);  // "Choix d'un dossier"
    RefreshLanguageAndFolder(w);
  }
}

void FillVersionCombo(Wizard& w) {
  platform::Ui& ui = w.ui();
  const std::string previous = ui.Text(Control::VersionCombo);
  ui.ClearRows(Control::VersionCombo);
  const bool showShared = ui.IsChecked(Control::SharedFoldersCheckBox);
  // On the first fill, the one the rule preselects; later, the entry shown before (a later
  // match wins over an earlier one).
  const int wanted = previous.empty() ? session::PreselectedInstallation(w.session.installations, showShared) : -1;
  int preselected = 0;
  int rows = 0;
  for (std::size_t i = 0; i < w.session.installations.size(); ++i) {
    const jaws::JawsInstallation& entry = w.session.installations[i];
    if (entry.kind == jaws::InstallationKind::SharedSettings && !showShared) continue;
    if (static_cast<int>(i) == wanted || (!previous.empty() && entry.name == previous)) preselected = rows;
    ui.AddRow(Control::VersionCombo, entry.name, static_cast<std::int64_t>(i));
    ++rows;
  }
  ui.SelectRow(Control::VersionCombo, preselected);
  RefreshLanguageAndFolder(w);
}

void RefreshLanguageAndFolder(Wizard& w) {
  platform::Ui& ui = w.ui();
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
  // The language shown stays when the newly chosen version has it; at first the wizard's own
  // language.s folder (core::JawsLanguageOf). Rows are told apart by their code.
  std::string previousLanguage = LanguageOfRow(w, ui.SelectedRow(Control::LanguageCombo));
  if (previousLanguage.empty()) previousLanguage = core::JawsLanguageOf(w.session.texts.language);
  ui.ClearRows(Control::LanguageCombo);
  w.languageCodes.clear();

  const int index = InstallationOfRow(w, selected);
  std::vector<std::string> codes;
  std::string preselected;
  if (index >= 0) {
    const jaws::JawsInstallation& entry = w.session.installations[static_cast<std::size_t>(index)];
    codes = session::LanguageCodes(entry);
    preselected = session::PreselectedLanguage(entry, previousLanguage);
  }
  w.languageCodes = codes;
  int row = 0;
  for (std::size_t k = 0; k < codes.size(); ++k) {
    ui.AddRow(Control::LanguageCombo, core::LanguageDisplayName(w.session.texts, codes[k]),
              static_cast<std::int64_t>(k));
    if (codes[k] == preselected) row = static_cast<int>(k);
  }
  ui.SelectRow(Control::LanguageCombo, row);

  for (const Control c : {Control::FolderLabel, Control::FolderField, Control::BrowseButton})
    ui.SetEnabled(c, false);
  ui.SetEnabled(Control::LanguageLabel, !codes.empty());
  ui.SetEnabled(Control::LanguageCombo, !codes.empty());
}

void ReadTarget(Wizard& w) {
  platform::Ui& ui = w.ui();
  session::Target target;
  target.installation = InstallationOfRow(w, ui.SelectedRow(Control::VersionCombo));
  const jaws::JawsInstallation* entry = session::ChosenEntry(w.session, target);
  if (entry == nullptr) {
    target.installation = -1;
  } else if (entry->kind == jaws::InstallationKind::ChosenFolder) {
    target.folder = ui.Text(Control::FolderField);
  } else {
    target.language = LanguageOfRow(w, ui.SelectedRow(Control::LanguageCombo));
  }
  w.choices.target = target;
}

void FillGroupCombo(Wizard& w) {
  platform::Ui& ui = w.ui();
  const std::vector<package::ScriptGroup>& groups = w.session.package.groups;
  // The group shown before stays chosen. Taken by its row rather than by the text after "Jaws ",
  // so that two groups of the same name, or a name the combo cannot show, stay apart.
  int preselected = -1;
  const int shownRow = ui.SelectedRow(Control::GroupCombo);
  if (shownRow >= 0 && shownRow < ui.RowCount(Control::GroupCombo)) {
    const std::int64_t data = ui.RowData(Control::GroupCombo, shownRow);
    if (data >= 0 && static_cast<std::size_t>(data) < groups.size()) preselected = static_cast<int>(data);
  }
  // First fill: the group made for the running JAWS.
  if (preselected < 0) preselected = session::PreselectedGroup(w.session.package, w.session.runningJawsVersion);
  ui.ClearRows(Control::GroupCombo);
  for (std::size_t i = 0; i < groups.size(); ++i)
    ui.AddRow(Control::GroupCombo, w.session.texts(Text::GroupRow, groups[i].name), static_cast<std::int64_t>(i));
  if (groups.empty()) return;
  ui.SelectRow(Control::GroupCombo, preselected);
  ShowGroupAliases(w, preselected);
}

int SelectedGroup(Wizard& w) {
  platform::Ui& ui = w.ui();
  const std::size_t groups = w.session.package.groups.size();
  const int rows = ui.RowCount(Control::GroupCombo);
  if (groups == 0 || static_cast<std::size_t>(rows) != groups) {
    LogPages pages(w);
    w.session.log.ReportError(pages, "! CroupList$()=" + text::Dec(static_cast<std::int64_t>(groups)) +
                                         " and #GroupFileListG=" + text::Dec(rows));
    return 0;
  }
  int index = ui.SelectedRow(Control::GroupCombo);
  if (index < 0 || index >= rows) {
    ui.SelectRow(Control::GroupCombo, 0);
    index = 0;
  }
  ShowGroupAliases(w, index);
  return index;
}

void WriteSummary(Wizard& w) {
  platform::Ui& ui = w.ui();
  core::Log& log = w.session.log;
  const package::PackageInfo& info = w.session.package.info;
  const core::Texts& t = w.session.texts;
  const bool certified = (info.packageFlags & package::package_flags::Certified) != 0;
  std::string author(t(certified ? Text::SummaryAuthorCertified : Text::SummaryAuthor));
  // The line names the author; without the name it would announce nobody.
  if (!info.author.empty()) author += " " + info.author;
  const std::string groupName = package::GroupName(w.session.package, w.choices.group);
  // No installation chosen: neither name nor folder.
  const bool chosen = session::ChosenEntry(w.session, w.choices.target) != nullptr;
  const jaws::JawsInstallation target = session::TargetInstallation(w.session, w.choices);
  const session::ActionRow* action = session::ActionRowOf(w.choices.action);

  log.ClearProgress();
  log.AddProgressLine(t(Text::SummaryHeading));
  log.AddProgressLine(t(Text::SummaryApplication, info.applicationName, info.applicationVersion));
  log.AddProgressLine(t(Text::SummaryVersion, info.scriptVersion));
  log.AddProgressLine(author);
  log.AddProgressLine(t(Text::SummaryGroup, groupName));
  log.AddProgressLine("");
  log.AddProgressLine(t(Text::SummaryDestination));
  log.AddProgressLine(" " + (chosen ? target.name : std::string()) + ", " + (chosen ? target.language : std::string()));
  log.AddProgressLine(" " + (chosen ? target.destinationFolder : std::string()));
  log.AddProgressLine("");
  log.AddProgressLine("* " + (action != nullptr ? std::string(t(action->text)) : std::string()));
  log.AddProgressLine("");
  ui.MoveCaretToStart(Control::ProgressList);
}

void RunOperations(Wizard& w) {
  if (w.operations == nullptr || w.operationsDone) return;  // one run per program run
  w.ui().SetText(Control::CancelButton, std::string(w.session.texts(Text::ButtonClose)));
  ShowOutcome(w, w.operations->RunOperations(w.choices, w.questions));
}

void ShowOutcome(Wizard& w, const session::Outcome& outcome) {
  platform::Ui& ui = w.ui();
  w.operationsDone = true;
  const Control focus = outcome.Succeeded() ? Control::CancelButton : Control::ProgressList;
  ui.SetEnabled(Control::CancelButton, true);
  // The focus moves before the buttons around it are disabled and the box opens: « Installer »
  // disabled under the focus would leave it on the window, and the box gives the focus back to
  // the control that had it. A focus still pending from the page entry would move it away again.
  w.focus.pendingFocus = Control::None;
  w.focus.focusCountdown = 0;
  w.focus.pageFocus = focus;
  w.focus.rememberedFocus = focus;
  ui.Focus(focus);
  for (const Control c : {Control::NextButton, Control::BackButton, Control::ActionButton}) ui.SetEnabled(c, false);
  if (outcome.Succeeded()) {
    ui.ShowMessage(std::string(w.session.texts(Text::TitleInfo)), std::string(w.session.texts(Text::SuccessBox)),
                   platform::MessageButtons::Ok);
  } else {
    ui.ShowMessage(std::string(w.session.texts(Text::TitleError)), session::FailureText(w.session.texts, outcome),
                   platform::MessageButtons::Ok);
  }
}

}  // namespace velu::wizard
