/*
 * Routes the wizard's control events and commands to the page, file-list and operation functions,
 * and builds the window's keyboard shortcuts. OnGadgetEvent acts on a selection change of the
 * version combo and otherwise only on clicks. OnCommand takes menu items and shortcuts, several of
 * which reach the same functions as the buttons (Next, Back, Help, the context menu). The password
 * command wraps the wizard in a FilePageView so that the dialog can refill the file list, but only
 * while the file page is current.
 */
#include "wizard/dispatch.h"

#include <optional>
#include <string>

#include "core/macros.h"
#include "core/web_address.h"
#include "package/password.h"
#include "wizard/file_list.h"
#include "wizard/navigation.h"
#include "wizard/viewer.h"
#include "wizard/wizard_pages.h"

namespace velu::wizard {

using core::Text;

using platform::Command;
using platform::Control;

namespace {

// A site text of the package: only a web or mail address is handed to the system, which would
// otherwise run a program or open a share just as readily.
void OpenSite(Wizard& w, const std::string& site) {
  if (const std::optional<std::string> address = core::SafeWebAddress(site)) {
    w.session.sys.shell.OpenDefault(*address);
  } else {
    // A refused text is only logged, as the package gave it.
    w.session.log.AddLogLine("! Not a web address, not opened : " + site);
  }
}

void Browse(Wizard& w) {
  platform::Ui& ui = w.ui();
  // The chooser starts from the folder field's current text; an empty result leaves the field as
  // it was, and a chosen folder gets a trailing separator.
  const std::string folder =
      ui.ChooseFolder(std::string(w.session.texts(core::Text::FolderChooserTitle)), ui.Text(Control::FolderField));
  if (!folder.empty()) ui.SetText(Control::FolderField, core::WithTrailingSeparator(folder));
}

// The password dialog refills the file list when the file page is on screen.
class FilePageView final : public package::FileListView {
 public:
  explicit FilePageView(Wizard& w) : wizard_(w) {}
  bool IsFilePageCurrent() override { return wizard_.currentPage == Control::FilePage; }
  // With -1, FillFileList reselects the file of the selected row when the list still shows the
  // same action and group.
  void RefillFileList() override { FillFileList(wizard_, -1); }

 private:
  Wizard& wizard_;
};

void ViewSelectedFile(Wizard& w) {
  // Viewing acts only on the file page, and only when the selected row names a package file.
  if (w.currentPage != Control::FilePage) return;
  const int entry = SelectedFileEntry(w);
  if (entry >= 0) ShowFile(w, entry);
}

}  // namespace

std::vector<platform::Shortcut> Shortcuts(core::Language language) {
  // Next and Back follow their captions' access keys: « &Suivant » « &Précédent », "&Next" "&Back".
  const bool english = language == core::Language::English;
  using platform::Key;
  namespace mod = platform::modifiers;
  // Alt+F1 gives the log and plain F1 the help. Enter also gives Next, and both the Applications
  // key and Shift+F10 open the context menu.
  return {{Key::F1, mod::Alt, Command::ShowLog},    {Key::A, mod::Ctrl, Command::CheckAll},
          {english ? Key::N : Key::S, mod::Alt, Command::Next},
          {english ? Key::B : Key::P, mod::Alt, Command::Back},
          {Key::Applications, mod::None, Command::ShowContextMenu},
          {Key::F10, mod::Shift, Command::ShowContextMenu},
          {Key::F1, mod::None, Command::Help},      {Key::Enter, mod::None, Command::Next},
          {Key::F2, mod::Alt, Command::EnterPassword}};
}

void OnGadgetEvent(Wizard& w, Control control, platform::ControlAction action) {
  // The combo is handled before the click filter, since a selection change there refreshes the
  // language and the folder.
  if (control == Control::VersionCombo) {
    if (action == platform::ControlAction::SelectionChanged) RefreshLanguageAndFolder(w);
    return;
  }
  if (action != platform::ControlAction::Clicked) return;
  switch (control) {
    case Control::HelpButton:
      ShowHelp(w);
      break;
    case Control::NextButton:
      GoNext(w);
      break;
    case Control::BackButton:
      GoBack(w);
      break;
    case Control::CancelButton:
      w.quitRequested = true;  // no confirmation
      break;
    case Control::ActionButton:
      RunOperations(w);
      break;
    case Control::VersionCheckButton:
      // Accepting a new version ends the wizard.
      if (w.operations != nullptr && w.operations->CheckForNewVersion(false, w.questions)) w.quitRequested = true;
      break;
    case Control::AuthorSiteButton:
      OpenSite(w, w.session.package.info.authorSite);
      break;
    case Control::ApplicationSiteButton:
      OpenSite(w, w.session.package.info.applicationSite);
      break;
    case Control::SharedFoldersCheckBox:
      FillVersionCombo(w);
      break;
    case Control::BrowseButton:
      Browse(w);
      break;
    case Control::ContextMenuButton:
      ShowFileContextMenu(w);
      break;
    default:
      break;
  }
}

void OnCommand(Wizard& w, Command command) {
  switch (command) {
    case Command::ShowLog:
      ShowLog(w);
      break;
    case Command::Back:
      GoBack(w);
      break;
    case Command::Next:
      GoNext(w);
      break;
    case Command::Help:
      ShowHelp(w);
      break;
    case Command::CheckAll:
      CheckAll(w);
      break;
    case Command::ShowContextMenu:
      ShowFileContextMenu(w);
      break;
    case Command::ViewFile:
      ViewSelectedFile(w);
      break;
    case Command::EnterPassword: {
      FilePageView view(w);
      platform::Platform& sys = w.session.sys;
      package::AskPackagePassword(w.session.package, sys.ui, sys.crypto, sys.clock, view, w.session.texts);
      break;
    }
    case Command::ToggleCompile:
    // Both switches go to ToggleRefusal, which tells them apart by the command.
    case Command::ToggleAssociation:
      ToggleRefusal(w, command);
      break;
    case Command::None:
      break;
  }
}

}  // namespace velu::wizard
