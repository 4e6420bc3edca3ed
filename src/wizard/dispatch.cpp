#include "wizard/dispatch.h"

namespace velu::wizard {

using platform::Control;

std::vector<platform::Shortcut> Shortcuts() {
  using platform::Command;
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
  if (action != platform::ControlAction::Clicked) return;
  switch (control) {
    case Control::CancelButton:
      installer.quitRequested = true;  // no confirmation
      break;
    default:
      break;
  }
}

void OnCommand(Installer&, platform::Command) {}

void ShowFileContextMenu(Installer&) {}

}  // namespace velu::wizard
