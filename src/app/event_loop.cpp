#include "app/event_loop.h"

#include "wizard/dispatch.h"

namespace velu::app {

using platform::Control;
using platform::EventKind;

void IdleTick(wizard::Installer& installer) {
  wizard::FocusState& focus = installer.focus;
  if (focus.focusCountdown > 0) {
    --focus.focusCountdown;
    if (focus.focusCountdown == 0) {
      if (focus.pendingFocus != Control::None) installer.sys.ui.Focus(focus.pendingFocus);
      focus.pendingFocus = Control::None;
    }
  } else if (focus.pendingFocus != Control::None) {
    focus.focusCountdown = kPageFocusTicks;
  }
}

std::optional<std::uint32_t> NextWaitTimeout(const wizard::FocusState& focus) {
  if (focus.focusCountdown == 0 && focus.pendingFocus == Control::None) return std::nullopt;
  return 1;
}

namespace {

// Back in the window: the control that had the focus when it was left, else the page's own.
void GiveFocusBack(wizard::Installer& installer) {
  wizard::FocusState& focus = installer.focus;
  if (focus.pendingFocus != Control::None) return;
  platform::Ui& ui = installer.sys.ui;
  if (focus.rememberedFocus != Control::None && ui.Exists(focus.rememberedFocus)) {
    ui.Focus(focus.rememberedFocus);
  } else if (focus.pageFocus != Control::None) {
    ui.Focus(focus.pageFocus);
  }
}

}  // namespace

void HandleEvent(wizard::Installer& installer, const platform::Event& event) {
  switch (event.kind) {
    case EventKind::None:
      IdleTick(installer);
      break;
    case EventKind::OtherWindow:
      break;
    case EventKind::Close:
      installer.quitRequested = true;
      break;
    case EventKind::RightClick:
      wizard::ShowFileContextMenu(installer);
      break;
    case EventKind::ControlEvent:
      wizard::OnGadgetEvent(installer, event.control, event.action);
      break;
    case EventKind::CommandEvent:
      wizard::OnCommand(installer, event.command);
      break;
    case EventKind::Activated:
      GiveFocusBack(installer);
      break;
    case EventKind::Deactivated:
      // Left before the page's own control had the focus: coming back lands there, not on the
      // label the page is read from first, which may have lost the focus while the user was away.
      if (installer.focus.pendingFocus != Control::None) {
        installer.focus.rememberedFocus = installer.focus.pendingFocus;
      } else if (event.control != Control::None) {
        installer.focus.rememberedFocus = event.control;
      }
      break;
  }
}

void RunEventLoop(wizard::Installer& installer) {
  while (!installer.quitRequested) {
    const platform::Event event = installer.sys.ui.WaitEvent(NextWaitTimeout(installer.focus));
    HandleEvent(installer, event);
  }
}

}  // namespace velu::app
