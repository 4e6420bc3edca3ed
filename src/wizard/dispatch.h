// Where the event loop hands control events and commands to the wizard.
#pragma once

#include "platform/platform.h"
#include "wizard/installer.h"

namespace velu::wizard {

// Any event of a control; the kind of event is not looked at.
void OnGadgetEvent(Installer& installer, platform::Control control, platform::EventKind kind);
// A menu item or keyboard shortcut.
void OnCommand(Installer& installer, platform::Command command);
// The right mouse button in the main window: the file context menu, on the file page only.
void ShowFileContextMenu(Installer& installer);

}  // namespace velu::wizard
