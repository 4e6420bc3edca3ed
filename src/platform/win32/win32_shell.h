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
};

// The program's arguments as Windows splits its command line (quotes group blanks), the
// program's own path left out; UTF-8.
std::vector<std::string> CommandLineArguments();

}  // namespace velu::win32
