// Processes: the toolhelp snapshot, image folders, starting and waiting.
#pragma once

#include "platform/platform.h"

namespace velu::win32 {

class Win32Processes final : public platform::Processes {
 public:
  std::vector<platform::ProcessEntry> Snapshot() override;
  std::string ImageFolder(std::uint32_t processId) override;
  std::unique_ptr<platform::Process> Start(const std::string& program,
                                           const std::string& arguments,
                                           const std::string& workingFolder, bool hidden) override;
};

}  // namespace velu::win32
