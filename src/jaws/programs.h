// What running the JAWS programs needs: the platform parts, the two lists, the time-outs.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/log.h"
#include "platform/platform.h"

namespace velu::jaws {

// How long the compiler and JfwKill.Exe get to end.
inline constexpr std::uint32_t kDefaultWaitMs = 60000;

struct JawsEnvironment {
  platform::FileSystem& files;
  platform::Processes& processes;
  core::Log& log;
};

// A program is started only from an absolute path ("C:\..." or "\\server\share\..."): a bare
// name would make Windows look in the installer's own folder and the current one first.
bool IsAbsoluteProgramPath(std::string_view path);
// An absolute path naming an existing file (not a folder) of at least `minSize` bytes.
bool ProgramExists(platform::FileSystem& files, std::string_view path, std::uint64_t minSize = 0);

}  // namespace velu::jaws
