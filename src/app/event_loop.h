// The only loop of the program: waits for an event of the main window, hands it to the wizard,
// and moves the keyboard focus a little after a page was shown.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"
#include "wizard/wizard.h"

namespace velu::app {

// How long a page's explanation holds the focus before the page's own control gets it: on the
// first page, and on the later ones. (The moments of the original design, which counted 100 and
// 51 turns of a 1 ms wait, each lasting one tick of Windows' 15.6 ms clock.)
inline constexpr std::int32_t kFirstFocusDelayMs = 1600;
inline constexpr std::int32_t kPageFocusDelayMs = 800;

// Starts counting down `delayMs` towards the pending focus now.
void StartFocusCountdown(wizard::Wizard& w, std::int32_t delayMs);
// Counts the time passed: starts the countdown of a focus a page has just named, or gives the
// pending focus to its control once its time has come, unless the user moved the focus
// meanwhile.
void CountFocusDown(wizard::Wizard& w);
// The time-out of the next wait: what is left of the countdown while a focus is pending, none
// otherwise (an open wizard takes no processor time).
std::optional<std::uint32_t> NextWaitTimeout(const wizard::FocusState& focus);
// Handles one event of the wait, then counts the focus countdown.
void HandleEvent(wizard::Wizard& w, const platform::Event& event);
// Waits and handles events until the user quits.
void RunEventLoop(wizard::Wizard& w);

}  // namespace velu::app
