// Waiting for a program, the clock or a download while the window is open: the window goes on
// answering other programs (a screen reader asking for its text) and drops what the user types
// meanwhile, so that nothing typed during a step runs after it.
#include <winsock2.h>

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

// A server on the loopback that takes connections and never answers: a download from it lasts
// until its receive time-out.
class SilentServer {
 public:
  SilentServer() {
    WSADATA data;
    started_ = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    socket_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof(address);
    if (socket_ != INVALID_SOCKET &&
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::listen(socket_, 4) == 0 &&
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
      port_ = ntohs(address.sin_port);
    }
  }
  ~SilentServer() {
    if (socket_ != INVALID_SOCKET) ::closesocket(socket_);
    if (started_) ::WSACleanup();
  }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/VeLu-1.0.QRN"; }
  bool Ready() const { return port_ != 0; }

 private:
  bool started_ = false;
  SOCKET socket_ = INVALID_SOCKET;
  unsigned short port_ = 0;
};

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
      {"a download, through the window", true,
       [](Win32Ui&, Waiter& waiter) {
         SilentServer server;
         ASSERT_TRUE(server.Ready());
         test::ScratchFolder scratch;
         Win32Network network;
         network.SetWaiter(waiter);
         platform::DownloadLimits limits;
         limits.connectTimeoutMs = 5000;
         limits.receiveTimeoutMs = 5000;
         limits.totalTimeMs = 20000;
         EXPECT_FALSE(network.Download(server.Url(), scratch.Path("VeLu-1.0.QRN"), limits));
         EXPECT_EQ(test::ListNames(scratch.Folder()), "");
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
    std::atomic<ULONGLONG> asksDone{0};
    std::thread other([&] {
      // Asks for the title as a screen reader would, and types Enter (the Next shortcut), all
      // while the wait lasts (three asks take at most 3 s, the waits about 5).
      for (int i = 0; i < 3; ++i) {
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
      asksDone = ::GetTickCount64();
    });
    c.wait(ui_, ui_);
    const ULONGLONG waitEnded = ::GetTickCount64();
    other.join();
    EXPECT_EQ(observer.asked.load(), 3) << c.what;
    EXPECT_LT(asksDone.load(), waitEnded) << c.what << ": the wait ended before the asks";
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
