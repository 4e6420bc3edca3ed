#include "wizard/dispatch.h"

#include <optional>
#include <string>

#include "core/macros.h"
#include "core/web_address.h"
#include "package/password.h"
#include "wizard/navigation.h"
#include "wizard/viewer.h"
#include "wizard/wizard_pages.h"

namespace velu::wizard {

using platform::Command;
using platform::Control;

namespace {

// A site text of the package: only a web or mail address is handed to the system, which would
// otherwise run a program or open a share just as readily.
void OpenSite(Installer& installer, const std::string& site) {
  if (const std::optional<std::string> address = core::SafeWebAddress(site)) {
    installer.sys.shell.OpenDefault(*address);
  } else {
    installer.log.AddLogLine("! Not a web address, not opened : " + site);
  }
}

void Browse(Installer& installer) {
  platform::Ui& ui = installer.sys.ui;
  const std::string folder = ui.ChooseFolder(ui.Text(Control::FolderLabel), ui.Text(Control::FolderField));
  if (!folder.empty()) ui.SetText(Control::FolderField, core::WithTrailingSeparator(folder));
}

// The password dialog refills the file list when the file page is on screen.
class FilePageView final : public package::FileListView {
 public:
  explicit FilePageView(Installer& installer) : installer_(installer) {}
  bool IsFilePageCurrent() override { return installer_.currentPage == Control::FilePage; }
  void RefillFileList() override { FillFileList(installer_, -1); }

 private:
  Installer& installer_;
};

void ViewSelectedFile(Installer& installer) {
  if (installer.currentPage != Control::FilePage) return;
  const int entry = SelectedFileEntry(installer);
  if (entry >= 0) ShowFile(installer, entry);
}

}  // namespace

std::vector<platform::Shortcut> Shortcuts() {
  using platform::Key;
  namespace mod = platform::modifiers;
  return {{Key::F1, mod::Alt, Command::ShowLog},    {Key::A, mod::Ctrl, Command::CheckAll},
          {Key::S, mod::Alt, Command::Next},        {Key::P, mod::Alt, Command::Back},
          {Key::Applications, mod::None, Command::ShowContextMenu},
          {Key::F10, mod::Shift, Command::ShowContextMenu},
          {Key::F1, mod::None, Command::Help},      {Key::Enter, mod::None, Command::Next},
          {Key::F2, mod::Alt, Command::EnterPassword}};
}

void OnGadgetEvent(Installer& installer, Control control, platform::ControlAction action) {
  if (control == Control::VersionCombo) {
    if (action == platform::ControlAction::SelectionChanged) RefreshLanguageAndFolder(installer);
    return;
  }
  if (action != platform::ControlAction::Clicked) return;
  switch (control) {
    case Control::HelpButton:
      ShowHelp(installer);
      break;
    case Control::NextButton:
      GoNext(installer);
      break;
    case Control::BackButton:
      GoBack(installer);
      break;
    case Control::CancelButton:
      installer.quitRequested = true;  // no confirmation
      break;
    case Control::ActionButton:
      // One run per program run.
      if (installer.operations != nullptr && !installer.operationsDone) installer.operations->RunOperations();
      break;
    case Control::VersionCheckButton:
      if (installer.operations != nullptr) installer.operations->CheckForNewVersion(false);
      break;
    case Control::AuthorSiteButton:
      OpenSite(installer, installer.package.info.authorSite);
      break;
    case Control::ApplicationSiteButton:
      OpenSite(installer, installer.package.info.applicationSite);
      break;
    case Control::SharedFoldersCheckBox:
      FillVersionCombo(installer);
      break;
    case Control::BrowseButton:
      Browse(installer);
      break;
    case Control::ContextMenuButton:
      ShowFileContextMenu(installer);
      break;
    default:
      break;
  }
}

void OnCommand(Installer& installer, Command command) {
  switch (command) {
    case Command::ShowLog:
      ShowLog(installer);
      break;
    case Command::Back:
      GoBack(installer);
      break;
    case Command::Next:
      GoNext(installer);
      break;
    case Command::Help:
      ShowHelp(installer);
      break;
    case Command::CheckAll:
      CheckAll(installer);
      break;
    case Command::ShowContextMenu:
      ShowFileContextMenu(installer);
      break;
    case Command::ViewFile:
      ViewSelectedFile(installer);
      break;
    case Command::EnterPassword: {
      FilePageView view(installer);
      platform::Platform& sys = installer.sys;
      package::AskPackagePassword(installer.package, sys.ui, sys.crypto, sys.clock, view);
      break;
    }
    case Command::ToggleCompile:
      ToggleFileFlag(installer, package::file_flags::CompileRefused);
      break;
    case Command::ToggleAssociation:
      ToggleFileFlag(installer, package::file_flags::AssociationRefused);
      break;
    case Command::None:
      break;
  }
}

}  // namespace velu::wizard
