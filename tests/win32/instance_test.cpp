/*
 * Checks Win32Instance against real Windows objects: a named mutex as seen from a second process
 * started from VeLu_Child.exe, and top-level windows that are found by exact title and then
 * hidden, minimised or restored. WindowTest registers a class and shows one window per test,
 * because hidden windows are not found. Tests that destroy that window early set window_ to null
 * so that TearDown skips it. The busy-program test starts a child that owns a titled window, polls
 * until the window appears, and ends the child itself afterwards.
 */
#include <gtest/gtest.h>

#include "platform/win32/win32_instance.h"
#include "platform/win32/win32_processes.h"
#include "test_support.h"

namespace velu::win32 {
namespace {

using platform::MutexResult;

// What a second program gets from CreateNamedMutex (see child.cpp).
int MutexInChild(const std::string& name) {
  Win32Processes processes;
  auto child = processes.Start(test::ProgramFolder() + "VeLu_Child.exe", "mutex \"" + name + "\"",
                               "", true);
  // A child that fails to start or does not end within 30 s gives -1. Otherwise the exit code,
  // less 10, is compared with a MutexResult value.
  if (child == nullptr || child->Wait(30000) != platform::WaitResult::Ended) return -1;
  return static_cast<int>(child->ExitCode()) - 10;
}

TEST(InstanceTest, ASecondProgramFindsTheMutex) {
  // The process id in the name keeps runs of the test on one machine from seeing each other's
  // mutex.
  const std::string name = "VeLu-test-" + std::to_string(::GetCurrentProcessId());
  Win32Instance instance;
  ASSERT_EQ(instance.CreateNamedMutex(name), MutexResult::Created);
  EXPECT_EQ(MutexInChild(name), static_cast<int>(MutexResult::AlreadyExists));
  instance.ReleaseMutex();
  // Once released, the mutex is gone, so the child creates it anew.
  EXPECT_EQ(MutexInChild(name), static_cast<int>(MutexResult::Created));
  EXPECT_EQ(instance.CreateNamedMutex(""), MutexResult::Failed);
}

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ::DefWindowProcW;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"VeLuTestWindow";
    ::RegisterClassW(&windowClass);
    window_ = ::CreateWindowExW(0, L"VeLuTestWindow", kTitle, WS_OVERLAPPEDWINDOW, 10, 10, 300,
                                200, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
    ::ShowWindow(window_, SW_SHOWNORMAL);
  }
  void TearDown() override {
    if (window_ != nullptr) ::DestroyWindow(window_);
  }
  static constexpr const wchar_t* kTitle = L"VeLu \u00E9preuve";
  HWND window_ = nullptr;
};

TEST_F(WindowTest, FindsOnlyTheExactTitle) {
  Win32Instance instance;
  // The same title as kTitle, as UTF-8. The lines below differ in case, are shorter, or have a
  // trailing space, and none may match.
  const std::string title = "VeLu \xC3\xA9preuve";
  EXPECT_EQ(instance.FindTopLevelWindow(title), reinterpret_cast<std::uintptr_t>(window_));
  EXPECT_EQ(instance.FindTopLevelWindow("velu \xC3\xA9preuve"), 0u);
  EXPECT_EQ(instance.FindTopLevelWindow("VeLu \xC3\x89PREUVE"), 0u);
  EXPECT_EQ(instance.FindTopLevelWindow("VeLu"), 0u);
  EXPECT_EQ(instance.FindTopLevelWindow(title + " "), 0u);
}

TEST_F(WindowTest, HiddenWindowsAreNotFound) {
  Win32Instance instance;
  ::ShowWindow(window_, SW_HIDE);
  EXPECT_EQ(instance.FindTopLevelWindow("VeLu \xC3\xA9preuve"), 0u);
}

// A copy busy in a long step does not serve its window: showing it must not wait for it.
TEST(InstanceTest, ShowingABusyProgramsWindowDoesNotWait) {
  const std::string title = "VeLu busy " + std::to_string(::GetCurrentProcessId());
  Win32Processes processes;
  auto child = processes.Start(test::ProgramFolder() + "VeLu_Child.exe", "busy \"" + title + "\"", "", false);
  ASSERT_NE(child, nullptr);
  Win32Instance instance;
  std::uintptr_t window = 0;
  // Polls every 50 ms for up to 30 s, because the child needs time to start and create its window.
  for (const ULONGLONG deadline = ::GetTickCount64() + 30000; window == 0 && ::GetTickCount64() < deadline;) {
    window = instance.FindTopLevelWindow(title);
    if (window == 0) ::Sleep(50);
  }
  ASSERT_NE(window, 0u) << "the busy window never appeared";
  const ULONGLONG start = ::GetTickCount64();
  for (const auto how : {platform::WindowShow::Hide, platform::WindowShow::Minimize,
                         platform::WindowShow::Restore}) {
    instance.ShowTopLevelWindow(window, how);
  }
  // Waiting for the busy program would take its whole minute.
  EXPECT_LT(::GetTickCount64() - start, 20000u);
  // The busy child would otherwise keep running its long step, so it is ended here and reaped by
  // the wait.
  UniqueHandle process(::OpenProcess(PROCESS_TERMINATE, FALSE, child->Id()));
  if (process) ::TerminateProcess(process.Get(), 0);
  child->Wait(30000);
}

TEST_F(WindowTest, HidesMinimisesAndRestores) {
  Win32Instance instance;
  const auto handle = instance.FindTopLevelWindow("VeLu \xC3\xA9preuve");
  ASSERT_NE(handle, 0u);
  instance.ShowTopLevelWindow(handle, platform::WindowShow::Hide);
  EXPECT_FALSE(::IsWindowVisible(window_));
  instance.ShowTopLevelWindow(handle, platform::WindowShow::Minimize);
  EXPECT_TRUE(::IsIconic(window_));
  // A minimised window still counts as visible. Only Hide clears visibility.
  EXPECT_TRUE(::IsWindowVisible(window_));
  instance.ShowTopLevelWindow(handle, platform::WindowShow::Restore);
  EXPECT_FALSE(::IsIconic(window_));
  EXPECT_TRUE(::IsWindowVisible(window_));
  // A window that is gone is no harm.
  ::DestroyWindow(window_);
  window_ = nullptr;
  instance.ShowTopLevelWindow(handle, platform::WindowShow::Restore);
  instance.ShowTopLevelWindow(0, platform::WindowShow::Hide);
}

}  // namespace
}  // namespace velu::win32
