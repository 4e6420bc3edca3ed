// Where the event loop hands control events and commands to the wizard.
#pragma once

#include <vector>

#include "platform/platform.h"
#include "wizard/wizard.h"

namespace velu::wizard {

// The window-wide keyboard shortcuts and the command each one gives.
std::vector<platform::Shortcut> Shortcuts(core::Language language);

// An event of a control: buttons and check boxes act on a click, the version combo on a
// selection change; other events (the focus moving, say) start nothing.
void OnGadgetEvent(Wizard& w, platform::Control control, platform::ControlAction action);
// A menu item or keyboard shortcut.
void OnCommand(Wizard& w, platform::Command command);

}  // namespace velu::wizard
