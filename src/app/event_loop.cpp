#include "app/event_loop.h"

#include "wizard/dispatch.h"
#include "wizard/file_list.h"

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
bool FocusNotMovedByUser(wizard::Wizard& w) {
  const Control shown = w.focus.shownFocus;
  const Control now = w.ui().FocusedControl();
  return shown == Control::None || now == Control::None || now == shown;
}

// Back in the window: the control that had the focus when it was left, else the page's own.
void GiveFocusBack(wizard::Wizard& w) {
  wizard::FocusState& focus = w.focus;
  if (focus.pendingFocus != Control::None) return;
  platform::Ui& ui = w.ui();
  if (focus.rememberedFocus != Control::None && ui.Exists(focus.rememberedFocus)) {
    ui.Focus(focus.rememberedFocus);
  } else if (focus.pageFocus != Control::None) {
    ui.Focus(focus.pageFocus);
  }
}

// The user acts before the page's control has the focus. A key first gives the focus to that
// control, where it then acts (Space ticks the file row, Down changes the group, Tab goes on
// from the control); a click leaves the focus where the user put it.
void OnUserInput(wizard::Wizard& w, platform::InputKind input) {
  wizard::FocusState& focus = w.focus;
  if (focus.pendingFocus == Control::None) return;
  const Control pending = focus.pendingFocus;
  DropPendingFocus(focus);
  if (input == platform::InputKind::Key && FocusNotMovedByUser(w)) w.ui().Focus(pending);
}

}  // namespace

void StartFocusCountdown(wizard::Wizard& w, std::int32_t delayMs) {
  wizard::FocusState& focus = w.focus;
  focus.focusCountdown = delayMs > 0 ? delayMs : 1;
  focus.countedAtMs = w.session.sys.clock.MonotonicMs();
  focus.shownFocus = w.ui().FocusedControl();
}

void CountFocusDown(wizard::Wizard& w) {
  wizard::FocusState& focus = w.focus;
  if (focus.pendingFocus == Control::None) {
    focus.focusCountdown = 0;
    return;
  }
  if (focus.focusCountdown <= 0) {
    StartFocusCountdown(w, kPageFocusDelayMs);
    return;
  }
  const std::uint64_t now = w.session.sys.clock.MonotonicMs();
  const std::uint64_t elapsed = now > focus.countedAtMs ? now - focus.countedAtMs : 0;
  focus.countedAtMs = now;
  if (elapsed < static_cast<std::uint64_t>(focus.focusCountdown)) {
    focus.focusCountdown -= static_cast<std::int32_t>(elapsed);
    return;
  }
  const Control pending = focus.pendingFocus;
  DropPendingFocus(focus);
  if (FocusNotMovedByUser(w)) w.ui().Focus(pending);
}

std::optional<std::uint32_t> NextWaitTimeout(const wizard::FocusState& focus) {
  if (focus.pendingFocus == Control::None) return std::nullopt;
  return focus.focusCountdown > 0 ? static_cast<std::uint32_t>(focus.focusCountdown) : 1u;
}

void HandleEvent(wizard::Wizard& w, const platform::Event& event) {
  switch (event.kind) {
    case EventKind::None:
    case EventKind::OtherWindow:
      break;
    case EventKind::Close:
      w.quitRequested = true;
      break;
    case EventKind::RightClick:
      wizard::ShowFileContextMenu(w);
      break;
    case EventKind::ControlEvent:
      wizard::OnGadgetEvent(w, event.control, event.action);
      break;
    case EventKind::CommandEvent:
      wizard::OnCommand(w, event.command);
      break;
    case EventKind::Activated:
      GiveFocusBack(w);
      break;
    case EventKind::Deactivated:
      // Left before the page's own control had the focus: coming back lands there, not on the
      // label the page is read from first, which may have lost the focus while the user was away.
      if (w.focus.pendingFocus != Control::None) {
        w.focus.rememberedFocus = w.focus.pendingFocus;
      } else if (event.control != Control::None) {
        w.focus.rememberedFocus = event.control;
      }
      break;
    case EventKind::UserInput:
      OnUserInput(w, event.input);
      break;
  }
  CountFocusDown(w);
}

void RunEventLoop(wizard::Wizard& w) {
  CountFocusDown(w);
  while (!w.quitRequested) {
    const platform::Event event = w.ui().WaitEvent(NextWaitTimeout(w.focus));
    HandleEvent(w, event);
  }
}

}  // namespace velu::app
