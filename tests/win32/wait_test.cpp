// Waiting for a program, the clock or a download while the window is open: the window goes on
// answering other programs (a screen reader asking for its text) and drops what the user types
// meanwhile, so that nothing typed during a step runs after it.
#include <atomic>
#include <functional>
#include <thread>

#include "platform/win32/win32_misc.h"
#include "platform/win32/win32_processes.h"
#include "test_support.h"
#include "ui_support.h"

namespace velu::win32 {
namespace {

using test::UiTest;

struct WaitCase {
  const char* what;
  bool servedByTheWindow;
  std::function<void(Win32Ui&, Waiter&)> wait;  // about 5 seconds
};

// What another program sees of the window while it waits.
struct Observer {
  std::atomic<int> asked{0}, answered{0};
  std::wstring lastText;
};

TEST_F(UiTest, WaitsKeepTheWindowReadableAndDropTypedKeys) {
  ShowInForeground();
  ui_.SetTitle("VeLu pour Bloc-notes");
  ui_.Focus(platform::Control::NextButton);
  const std::vector<WaitCase> cases = {
      {"a program, through the window", true,
       [](Win32Ui&, Waiter& waiter) {
         Win32Processes processes;
         processes.SetWaiter(waiter);
         auto child = processes.Start(test::ProgramFolder() + "VeLu_Child.exe", "sleep 5000", "", true);
         ASSERT_NE(child, nullptr);
         EXPECT_EQ(child->Wait(60000), platform::WaitResult::Ended);
         EXPECT_EQ(child->ExitCode(), 0u);
       }},
      {"the clock, through the window", true,
       [](Win32Ui&, Waiter& waiter) {
         Win32Clock clock;
         clock.SetWaiter(waiter);
         clock.Sleep(5000);
       }},
      // The same wait without the window's help: what the checks below must be able to see.
      {"a program, plainly", false,
       [](Win32Ui&, Waiter&) {
         Win32Processes processes;
         auto child = processes.Start(test::ProgramFolder() + "VeLu_Child.exe", "sleep 5000", "", true);
         ASSERT_NE(child, nullptr);
         EXPECT_EQ(child->Wait(60000), platform::WaitResult::Ended);
       }},
  };
  HWND main = ui_.MainWindow();
  for (const WaitCase& c : cases) {
    Observer observer;
    std::atomic<bool> waiting{true};
    std::thread other([&] {
      // Asks for the title as a screen reader would, then types Enter (the Next shortcut).
      for (int i = 0; i < 3 && waiting; ++i) {
        wchar_t text[64] = {};
        DWORD_PTR copied = 0;
        ++observer.asked;
        if (::SendMessageTimeoutW(main, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(text),
                                  SMTO_NORMAL, 1000, &copied)) {
          ++observer.answered;
          observer.lastText = text;
        }
        if (i == 1) test::Press({VK_RETURN});
      }
    });
    c.wait(ui_, ui_);
    waiting = false;
    other.join();
    const std::vector<std::string> actions = ActionsBeforeMarker();
    const bool enterRan = !actions.empty();
    if (c.servedByTheWindow) {
      EXPECT_EQ(observer.answered.load(), observer.asked.load()) << c.what;
      EXPECT_EQ(observer.lastText, L"VeLu pour Bloc-notes") << c.what;
      EXPECT_FALSE(enterRan) << c.what << ": the key typed during the wait ran afterwards";
    } else {
      EXPECT_EQ(observer.answered.load(), 0) << c.what;
      EXPECT_TRUE(enterRan) << c.what;
    }
    EXPECT_FALSE(::IsHungAppWindow(main)) << c.what;
  }
}

}  // namespace
}  // namespace velu::win32
