/*
 * Drives the wizard window the way a user would and turns what it reports into text the tests can
 * compare. The waits poll against a deadline. WaitUntil keeps the window handling its messages
 * through WaitEvent while it polls, whereas WaitForWindow only sleeps and so can run on a helper
 * thread. UiTest builds the window, its French shortcuts and its captions in SetUp, and shuts it
 * down in TearDown. EventsBeforeMarker depends on F1 being the Help shortcut that SetUp installs.
 * The end of the file gives host code linked into this program its MD5 from the system, through
 * Win32Crypto.
 */
#include "ui_support.h"

#include "wizard/dispatch.h"
#include "wizard/wizard_pages.h"

namespace velu::win32::test {

using platform::Control;
using platform::Event;
using platform::EventKind;

// done is checked before the deadline, so a condition that already holds returns true even with a
// zero timeout.
bool WaitUntil(Win32Ui& ui, const std::function<bool()>& done, DWORD timeoutMs) {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  for (;;) {
    if (done()) return true;
    if (::GetTickCount64() >= deadline) return false;
    ui.WaitEvent(20);  // typed keys are handled, events dropped
  }
}

void Press(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  const auto key = [](WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    // These keys get the extended flag so they are not taken for their numeric-keypad twins.
    const bool extended = vk == VK_APPS || vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT ||
                          vk == VK_RIGHT || vk == VK_HOME || vk == VK_END;
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
    return input;
  };
  // Downs go in the given order and ups in reverse: {VK_MENU, 'S'} sends Alt down, S down, S up,
  // Alt up, all in one SendInput call.
  for (WORD vk : keys) inputs.push_back(key(vk, false));
  for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) inputs.push_back(key(*it, true));
  ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// EnumWindows visits only top-level windows. The lambda captures nothing so it converts to the
// callback type, and the search state travels through the LPARAM.
std::vector<HWND> WindowsOfClass(const wchar_t* className) {
  struct Search {
    const wchar_t* className;
    std::vector<HWND> found;
  } search{className, {}};
  ::EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto* s = reinterpret_cast<Search*>(parameter);
        DWORD process = 0;
        ::GetWindowThreadProcessId(window, &process);
        wchar_t name[64] = {};
        ::GetClassNameW(window, name, 64);
        if (process == ::GetCurrentProcessId() && std::wstring(name) == s->className) {
          s->found.push_back(window);
        }
        // TRUE keeps the enumeration going so every match is collected.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Windows of the class that are not yet visible are skipped. The search repeats every 20 ms and
// returns nullptr at the deadline.
HWND WaitForWindow(const wchar_t* className, DWORD timeoutMs) {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  while (::GetTickCount64() < deadline) {
    for (HWND window : WindowsOfClass(className)) {
      if (::IsWindowVisible(window)) return window;
    }
    ::Sleep(20);
  }
  return nullptr;
}

// Control events read "clicked 5" for control 5, and user input reads "key on 5" or "click on 5".
std::string Describe(const Event& event) {
  switch (event.kind) {
    case EventKind::None: return "none";
    case EventKind::Close: return "close";
    case EventKind::RightClick: return "right click";
    case EventKind::ControlEvent: {
      const char* action = event.action == platform::ControlAction::Clicked ? "clicked"
                           : event.action == platform::ControlAction::SelectionChanged
                               ? "selection changed"
                               : "other";
      return std::string(action) + " " + std::to_string(static_cast<int>(event.control));
    }
    case EventKind::CommandEvent: return "command " + std::to_string(static_cast<int>(event.command));
    case EventKind::Activated: return "activated";
    case EventKind::Deactivated: return "deactivated";
    case EventKind::OtherWindow: return "other window";
    case EventKind::UserInput:
      return std::string(event.input == platform::InputKind::Key ? "key" : "click") + " on " +
             std::to_string(static_cast<int>(event.control));
  }
  // Reached only for a kind value outside the listed ones.
  return "?";
}

void UiTest::SetUp() {
  // An empty result means the window was built.
  ASSERT_FALSE(ui_.BuildMainWindow().has_value());
  ASSERT_TRUE(ui_.BuildShortcutsAndMenu(wizard::Shortcuts(core::Language::French)));
  // The captions as the wizard gives them (the backend creates its controls without text).
  wizard::SetControlTexts(ui_, core::Texts{});
}

void UiTest::TearDown() { ui_.Shutdown(); }

void UiTest::ShowInForeground() {
  ui_.ShowMainWindow();
  HWND main = ui_.MainWindow();
  // SetForegroundWindow is tried again on every poll until the window is in front.
  ASSERT_TRUE(WaitUntil(ui_, [&] {
    if (::GetForegroundWindow() != main) ::SetForegroundWindow(main);
    return ::GetForegroundWindow() == main;
  })) << "the window never came to the foreground";
  // What showing the window queued is not what the tests look at.
  while (ui_.WaitEvent(0).kind != EventKind::None) {
  }
}

// Relies on the pages running from WelcomePage to LogPage, and the bottom buttons from
// ActionButton to CancelButton, in the Control numbering.
void UiTest::ShowOnly(Control page, std::initializer_list<Control> buttons) {
  for (int p = static_cast<int>(Control::WelcomePage); p <= static_cast<int>(Control::LogPage); ++p) {
    ui_.SetVisible(static_cast<Control>(p), static_cast<Control>(p) == page);
  }
  for (int b = static_cast<int>(Control::ActionButton); b <= static_cast<int>(Control::CancelButton); ++b) {
    bool shown = false;
    for (Control c : buttons) shown = shown || c == static_cast<Control>(b);
    ui_.SetVisible(static_cast<Control>(b), shown);
  }
}

std::vector<Event> UiTest::EventsBeforeMarker() {
  // Keys are handled in the order typed, so F1's Help command comes after the events of everything
  // typed before it; that command itself is left out. If it does not arrive within 10 s, a failure
  // is recorded and whatever came is returned.
  Press({VK_F1});
  std::vector<Event> events;
  const ULONGLONG deadline = ::GetTickCount64() + 10000;
  while (::GetTickCount64() < deadline) {
    const Event event = ui_.WaitEvent(100);
    if (event.kind == EventKind::None) continue;
    if (event.kind == EventKind::CommandEvent && event.command == platform::Command::Help) return events;
    events.push_back(event);
  }
  ADD_FAILURE() << "the marker key never arrived";
  return events;
}

std::vector<std::string> UiTest::ActionsBeforeMarker() {
  std::vector<std::string> actions;
  for (const Event& event : EventsBeforeMarker()) {
    // A control event whose action is Other counts as a focus move.
    const bool focusOnly = event.kind == EventKind::ControlEvent &&
                           event.action == platform::ControlAction::Other;
    if (!focusOnly && event.kind != EventKind::UserInput) actions.push_back(Describe(event));
  }
  return actions;
}

Control UiTest::MoveFocus(std::initializer_list<WORD> keys) {
  const Control before = ui_.FocusedControl();
  Press(keys);
  // If the focus never moves within 5 s, the unchanged control is returned.
  WaitUntil(ui_, [&] { return ui_.FocusedControl() != before; }, 5000);
  return ui_.FocusedControl();
}

}  // namespace velu::win32::test

// The fake platform (compared with the window in ui_test.cpp) takes MD5 from the host's
// library; here the system's does.
#include "host/md5.h"
#include "platform/win32/win32_misc.h"

// Host code linked into this program gets its MD5 from the system's crypto.
std::string velu::host::Md5Hex(const std::uint8_t* data, std::size_t length) {
  return velu::win32::Win32Crypto().Md5Hex(data, length);
}
