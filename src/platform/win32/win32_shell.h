// Special folders, the program's own paths and the shell's default action.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace velu::win32 {

class Win32Shell final : public platform::Shell {
 public:
  std::string SpecialFolder(platform::SpecialFolderId id) override;
  std::string TempFolder() override;
  std::string ExecutablePath() override;
  std::string CurrentFolder() override;
  bool OpenDefault(const std::string& target) override;
  std::uint16_t DisplayLanguage() override;
  std::vector<std::string> Arguments() override;
};

}  // namespace velu::win32
