// Helpers of the window tests: a built wizard window in the foreground, keys typed as the user
// would (SendInput), events collected up to a marker key, and waits with a deadline.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "platform/win32/win32_ui.h"

namespace velu::platform {
// Controls print as their numbers in failure messages.
inline void PrintTo(Control control, std::ostream* out) { *out << static_cast<int>(control); }
}  // namespace velu::platform

namespace velu::win32::test {

// Polls `done` every 20 ms until it holds or `timeoutMs` passed; the window handles its
// messages meanwhile (keys included) and the events it reports are dropped.
bool WaitUntil(Win32Ui& ui, const std::function<bool()>& done, DWORD timeoutMs = 10000);

// Presses the keys together (the first ones held as modifiers), then releases them.
void Press(std::initializer_list<WORD> keys);

// The top-level windows of this process of one class (e.g. "#32770" for dialogs).
std::vector<HWND> WindowsOfClass(const wchar_t* className);
// Waits up to `timeoutMs` for a visible window of this process of that class.
HWND WaitForWindow(const wchar_t* className, DWORD timeoutMs = 10000);

std::string Describe(const platform::Event& event);

class UiTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Shows the window and waits until it is the foreground window, where typed keys go.
  void ShowInForeground();
  // Shows one page with the given bottom buttons, the others hidden.
  void ShowOnly(platform::Control page, std::initializer_list<platform::Control> buttons);
  // Presses F1 (the Help shortcut) and returns every event that came before its command.
  std::vector<platform::Event> EventsBeforeMarker();
  // The same, without the events of the focus moving and the user's input reported.
  std::vector<std::string> ActionsBeforeMarker();
  // Presses the keys and waits until the focus has moved; returns where it went.
  platform::Control MoveFocus(std::initializer_list<WORD> keys);

  Win32Ui ui_;
};

}  // namespace velu::win32::test
