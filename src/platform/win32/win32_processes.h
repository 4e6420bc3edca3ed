// Processes: the toolhelp snapshot, image folders, starting and waiting.
#pragma once

#include "platform/platform.h"
#include "platform/win32/win32_wait.h"

namespace velu::win32 {

class Win32Processes final : public platform::Processes {
 public:
  // Waits for started programs go through `waiter` (the window's, once there is one).
  void SetWaiter(Waiter& waiter) { waiter_ = &waiter; }

  std::vector<platform::ProcessEntry> Snapshot() override;
  std::string ImageFolder(std::uint32_t processId) override;
  std::unique_ptr<platform::Process> Start(const std::string& program,
                                           const std::string& arguments,
                                           const std::string& workingFolder, bool hidden) override;

 private:
  Waiter* waiter_ = &DefaultWaiter();
};

}  // namespace velu::win32
