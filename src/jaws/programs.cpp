/*
 * Checks that a program path is absolute before it is used, and that it names an existing file of
 * at least a given size.
 */
#include "jaws/programs.h"

#include <string>

#include "core/macros.h"

namespace velu::jaws {

bool IsAbsoluteProgramPath(std::string_view path) { return core::IsAbsolutePath(path); }

bool ProgramExists(platform::FileSystem& files, std::string_view path, std::uint64_t minSize) {
  if (!IsAbsoluteProgramPath(path)) return false;
  const platform::PathInfo info = files.Query(std::string(path));
  return info.kind == platform::PathKind::File && info.size >= minSize;
}

}  // namespace velu::jaws
