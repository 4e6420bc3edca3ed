#include "app/event_loop.h"

#include "wizard/dispatch.h"

namespace velu::app {

using platform::Control;
using platform::EventKind;

namespace {

void DropPendingFocus(wizard::FocusState& focus) {
  focus.pendingFocus = Control::None;
  focus.focusCountdown = 0;
}

// Whether the focus is still where the page put it: the user has not moved it (by a screen
// reader's command, say). When nothing of ours has the focus (the window is not active), the
// pending move still applies.
bool FocusNotMovedByUser(wizard::Installer& installer) {
  const Control shown = installer.focus.shownFocus;
  const Control now = installer.sys.ui.FocusedControl();
  return shown == Control::None || now == Control::None || now == shown;
}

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

// The user acts before the page's control has the focus. A key first gives the focus to that
// control, where it then acts (Space ticks the file row, Down changes the group, Tab goes on
// from the control); a click leaves the focus where the user put it.
void OnUserInput(wizard::Installer& installer, platform::InputKind input) {
  wizard::FocusState& focus = installer.focus;
  if (focus.pendingFocus == Control::None) return;
  const Control pending = focus.pendingFocus;
  DropPendingFocus(focus);
  if (input == platform::InputKind::Key && FocusNotMovedByUser(installer)) installer.sys.ui.Focus(pending);
}

}  // namespace

void StartFocusCountdown(wizard::Installer& installer, std::int32_t delayMs) {
  wizard::FocusState& focus = installer.focus;
  focus.focusCountdown = delayMs > 0 ? delayMs : 1;
  focus.countedAtMs = installer.sys.clock.MonotonicMs();
  focus.shownFocus = installer.sys.ui.FocusedControl();
}

void CountFocusDown(wizard::Installer& installer) {
  wizard::FocusState& focus = installer.focus;
  if (focus.pendingFocus == Control::None) {
    focus.focusCountdown = 0;
    return;
  }
  if (focus.focusCountdown <= 0) {
    StartFocusCountdown(installer, kPageFocusDelayMs);
    return;
  }
  const std::uint64_t now = installer.sys.clock.MonotonicMs();
  const std::uint64_t elapsed = now > focus.countedAtMs ? now - focus.countedAtMs : 0;
  focus.countedAtMs = now;
  if (elapsed < static_cast<std::uint64_t>(focus.focusCountdown)) {
    focus.focusCountdown -= static_cast<std::int32_t>(elapsed);
    return;
  }
  const Control pending = focus.pendingFocus;
  DropPendingFocus(focus);
  if (FocusNotMovedByUser(installer)) installer.sys.ui.Focus(pending);
}

std::optional<std::uint32_t> NextWaitTimeout(const wizard::FocusState& focus) {
  if (focus.pendingFocus == Control::None) return std::nullopt;
  return focus.focusCountdown > 0 ? static_cast<std::uint32_t>(focus.focusCountdown) : 1u;
}

void HandleEvent(wizard::Installer& installer, const platform::Event& event) {
  switch (event.kind) {
    case EventKind::None:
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
    case EventKind::UserInput:
      OnUserInput(installer, event.input);
      break;
  }
  CountFocusDown(installer);
}

void RunEventLoop(wizard::Installer& installer) {
  CountFocusDown(installer);
  while (!installer.quitRequested) {
    const platform::Event event = installer.sys.ui.WaitEvent(NextWaitTimeout(installer.focus));
    HandleEvent(installer, event);
  }
}

}  // namespace velu::app
