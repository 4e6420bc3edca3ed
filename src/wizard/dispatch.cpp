#include "wizard/dispatch.h"

namespace velu::wizard {

using platform::Control;

void OnGadgetEvent(Installer& installer, Control control, platform::EventKind) {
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
