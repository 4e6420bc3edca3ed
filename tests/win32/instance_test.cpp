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
  if (child == nullptr || child->Wait(30000) != platform::WaitResult::Ended) return -1;
  return static_cast<int>(child->ExitCode()) - 10;
}

TEST(InstanceTest, ASecondProgramFindsTheMutex) {
  const std::string name = "VeLu-test-" + std::to_string(::GetCurrentProcessId());
  Win32Instance instance;
  ASSERT_EQ(instance.CreateNamedMutex(name), MutexResult::Created);
  EXPECT_EQ(MutexInChild(name), static_cast<int>(MutexResult::AlreadyExists));
  instance.ReleaseMutex();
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
  const std::string title = "VeLu \xC3\xA9preuve";
  EXPECT_EQ(instance.FindTopLevelWindow(title), reinterpret_cast<std::uintptr_t>(window_));
  EXPECT_EQ(instance.FindTopLevelWindow("velu \xC3\xA9preuve"), 0u);
  EXPECT_EQ(instance.FindTopLevelWindow("VeLu \xC3\x89PREUVE"), 0u);
  EXPECT_EQ(instance.FindTopLevelWindow("VeLu"), 0u);
  EXPECT_EQ(instance.FindTopLevelWindow(title + " "), 0u);
}

TEST_F(WindowTest, HidesMinimisesAndRestores) {
  Win32Instance instance;
  const auto handle = instance.FindTopLevelWindow("VeLu \xC3\xA9preuve");
  ASSERT_NE(handle, 0u);
  instance.ShowTopLevelWindow(handle, platform::WindowShow::Hide);
  EXPECT_FALSE(::IsWindowVisible(window_));
  instance.ShowTopLevelWindow(handle, platform::WindowShow::Minimize);
  EXPECT_TRUE(::IsIconic(window_));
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
