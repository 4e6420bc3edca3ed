// The only loop of the program: waits for an event of the main window, hands it to the wizard,
// and moves the keyboard focus a little after a page was shown.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"
#include "wizard/installer.h"

namespace velu::app {

// Idle turns before the first page's focus is applied, and before a later page's.
inline constexpr std::int32_t kFirstFocusTicks = 100;
inline constexpr std::int32_t kPageFocusTicks = 50;

// One idle turn: runs the focus countdown down, or arms it when a focus is pending.
void IdleTick(wizard::Installer& installer);
// The time-out of the next wait: 1 ms while a focus is pending (the countdown counts idle
// turns), none otherwise so that an open wizard takes no processor time.
std::optional<std::uint32_t> NextWaitTimeout(const wizard::FocusState& focus);
// Handles one event of the wait.
void HandleEvent(wizard::Installer& installer, const platform::Event& event);
// Waits and handles events until the user quits.
void RunEventLoop(wizard::Installer& installer);

}  // namespace velu::app
