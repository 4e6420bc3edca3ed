#include "wizard/navigation.h"

#include <optional>
#include <string>
#include <vector>

#include "merge/sensitive_scan.h"
#include "package/extraction.h"
#include "wizard/file_list.h"
#include "wizard/wizard_pages.h"

namespace velu::wizard {

using platform::Control;

namespace {

// The settings that end every page entry, after the page is shown with the focus on `now`: the
// page's own control and the one focused a moment later, and the page in use.
void SetFocusState(Installer& installer, Control pageFocus, Control pending, Control pageInUse) {
  installer.focus.pageFocus = pageFocus;
  installer.focus.pendingFocus = pending;
  installer.memPageInUse = pageInUse;
}

bool SeveralGroups(const Installer& installer) { return installer.package.groups.size() > 1; }

// The first word of the chosen action: "Installer", "Copier" or "Retirer".
std::string ActionCaption(const std::string& actionText) {
  return actionText.substr(0, actionText.find(' '));
}

}  // namespace

void EnterActionPage(Installer& installer) {
  ShowPage(installer, Control::ActionPage, button_sets::Middle, Control::ActionCombo);
  SetFocusState(installer, Control::ActionCombo, Control::None, Control::ActionPage);
}

void EnterTargetPage(Installer& installer, bool preselectFolder) {
  SetDestinationPrompt(installer, preselectFolder);
  ShowPage(installer, Control::TargetPage, button_sets::Middle, Control::VersionCombo);
  SetFocusState(installer, Control::VersionCombo, Control::None, Control::TargetPage);
}

void EnterGroupPage(Installer& installer) {
  FillGroupCombo(installer);
  ShowPage(installer, Control::GroupPage, button_sets::Middle, Control::GroupExplanation);
  SetFocusState(installer, Control::GroupCombo, Control::GroupCombo, Control::GroupPage);
}

void EnterFilePage(Installer& installer) {
  FillFilePage(installer);
  // The list at once: the heading is its label, which a screen reader says as the list's name;
  // a stop on the heading first would have it said twice.
  ShowPage(installer, Control::FilePage, button_sets::Middle, Control::FileList);
  SetFocusState(installer, Control::FileList, Control::None, Control::FilePage);
}

void EnterProgressPage(Installer& installer) {
  const bool before = !installer.operationsDone;
  if (before) {
    platform::Ui& ui = installer.sys.ui;
    ui.SetText(Control::ActionButton, ActionCaption(ui.Text(Control::ActionCombo)));
    WriteSummary(installer);
  }
  // The progress text at once, named by the heading, its label (as the file page's list).
  ShowPage(installer, Control::ProgressPage, before ? button_sets::Progress : button_sets::CancelOnly,
           Control::ProgressList);
  // The scan's warning opens on the page it warns about, its text focused: closing the box gives
  // the focus straight back there, never for a moment to the file page's list.
  if (before) ScanSensitiveFunctions(installer);
  SetFocusState(installer, Control::ProgressList, Control::None, Control::ProgressPage);
}

void ScanSensitiveFunctions(Installer& installer) {
  const int group = SelectedGroup(installer);
  std::vector<merge::ScanRow> rows;
  for (const FileRow& row : FileRowsInDisplayOrder(installer)) {
    if (row.entry < 0) continue;
    const package::FileEntry& file = installer.package.files[static_cast<std::size_t>(row.entry)];
    if (file.group != group || !file.Has(package::file_flags::AssociateDefaultJss)) continue;
    const int entry = row.entry;
    rows.push_back({file.name, row.checked, [&installer, entry]() -> std::optional<std::string> {
                      package::Package& package = installer.package;
                      const auto bytes = package::FileBytes(package, installer.sys.files, installer.log,
                                                            package.files[static_cast<std::size_t>(entry)]);
                      if (!bytes) return std::nullopt;
                      return std::string(bytes->begin(), bytes->end());
                    }});
  }
  merge::ScanSensitiveFunctions(installer.log, installer.sys.ui, rows);
}

void GoNext(Installer& installer) {
  switch (installer.currentPage) {
    case Control::WelcomePage:
      EnterActionPage(installer);
      break;
    case Control::ActionPage:
      ReadActionFlags(installer);
      EnterTargetPage(installer, true);
      break;
    case Control::TargetPage: {
      ReadTarget(installer);
      FillGroupCombo(installer);
      if (SeveralGroups(installer)) {
        EnterGroupPage(installer);
      } else {
        SelectedGroup(installer);
        EnterFilePage(installer);
      }
      // The warning opens on the page the user goes on to: closing the box gives the focus
      // straight back to what that page focused (its explanation, or the file list).
      const jaws::JawsInstallation* target = installer.SelectedInstallation();
      if (target != nullptr && target->kind == jaws::InstallationKind::SharedSettings) {
        installer.sys.ui.ShowMessage(
            "Info",
            "Vous avez selectionné un dossier de paramètres partagés.\nLes modifications vont affecter "
            "les fonctionnalités \n de tous les utilisateurs de cet ordinateur !",
            platform::MessageButtons::Ok);
      }
      break;
    }
    case Control::GroupPage:
      SelectedGroup(installer);
      EnterFilePage(installer);
      break;
    case Control::FilePage:
      // An alias that cannot be written is corrected here, before anything runs.
      if (AliasesAccepted(installer)) EnterProgressPage(installer);
      break;
    default:  // progress, viewer and log pages
      break;
  }
}

void GoBack(Installer& installer) {
  switch (installer.currentPage) {
    case Control::ProgressPage:
      if (!installer.operationsDone) EnterFilePage(installer);
      break;
    case Control::FilePage:
      if (SeveralGroups(installer)) {
        EnterGroupPage(installer);
      } else {
        EnterTargetPage(installer, false);
      }
      break;
    case Control::GroupPage:
      EnterTargetPage(installer, false);
      break;
    case Control::TargetPage:
      ReadTarget(installer);
      EnterActionPage(installer);
      break;
    case Control::ActionPage:
      ReadActionFlags(installer);
      EnterWelcomePage(installer);
      break;
    case Control::ViewerPage:
    case Control::LogPage:
      ReturnToPageInUse(installer);
      break;
    default:  // the welcome page
      break;
  }
}

void ReturnToPageInUse(Installer& installer) {
  switch (installer.memPageInUse) {
    case Control::ActionPage:
      ReadActionFlags(installer);
      EnterActionPage(installer);
      break;
    case Control::TargetPage:
      ReadTarget(installer);
      EnterTargetPage(installer, false);
      break;
    case Control::GroupPage:
      EnterGroupPage(installer);
      break;
    case Control::FilePage:
      EnterFilePage(installer);
      break;
    case Control::ProgressPage:
      EnterProgressPage(installer);
      break;
    default:  // the welcome page
      EnterWelcomePage(installer);
      break;
  }
  installer.sys.ui.SetTitle("VeLu pour " + installer.package.info.applicationName);
}

void ShowLog(Installer& installer) {
  LogPages pages(installer);
  installer.log.ShowLogPage(pages);
}

}  // namespace velu::wizard
