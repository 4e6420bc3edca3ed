// Single instance: the named mutex and the other instance's window.
#pragma once

#include "platform/platform.h"
#include "platform/win32/win32_base.h"

namespace velu::win32 {

class Win32Instance final : public platform::Instance {
 public:
  platform::MutexResult CreateNamedMutex(const std::string& name) override;
  void ReleaseMutex() override;
  std::uintptr_t FindTopLevelWindow(const std::string& title) override;
  void ShowTopLevelWindow(std::uintptr_t window, platform::WindowShow how) override;

 private:
  UniqueHandle mutex_;
};

}  // namespace velu::win32
