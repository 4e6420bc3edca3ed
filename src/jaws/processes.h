// Running programs by executable name, and which installed JAWS is the one running.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "jaws/installation.h"
#include "platform/platform.h"

namespace velu::jaws {

// The id of the first running process (in snapshot order) whose executable is one of `names`:
// one name, or several written {a.exe}{b.exe}; case is ignored. 0 when none.
std::uint32_t FindProcess(platform::Processes& processes, std::string_view names);
// The folder of the process's executable with a final "\", or "" (also for id 0).
std::string ProcessImageFolder(platform::Processes& processes, std::uint32_t processId);
// Marks every entry whose program folder is the running jfw.exe's: `running` set and
// " en fonctionnement" (" (running)") appended to its name. Returns the running JAWS version (its major version
// in decimal), or "" when no JAWS runs.
std::string DetectRunningJaws(std::vector<JawsInstallation>& list, platform::Processes& processes,
                              const core::Texts& texts = {});

}  // namespace velu::jaws
