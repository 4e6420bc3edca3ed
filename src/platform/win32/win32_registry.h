// Registry reads: every key opened read only, always in the 64-bit view (also from the 32-bit
// build, which would otherwise be redirected to Wow6432Node).
#pragma once

#include "platform/platform.h"

namespace velu::win32 {

class Win32Registry final : public platform::Registry {
 public:
  std::optional<std::string> SubkeyName(platform::RegistryRoot root, const std::string& keyPath,
                                        std::uint32_t index) override;
  std::optional<std::string> ReadString(platform::RegistryRoot root, const std::string& keyPath,
                                        const std::string& valueName) override;
};

}  // namespace velu::win32
