#include "jaws/programs.h"

#include <string>

namespace velu::jaws {

bool IsAbsoluteProgramPath(std::string_view path) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (path.size() >= 3 && letter(path[0]) && path[1] == ':' && path[2] == '\\') return true;
  if (path.size() < 2 || path[0] != '\\' || path[1] != '\\') return false;
  // \\server\share\ : both parts non-empty, then a separator.
  const std::size_t serverEnd = path.find('\\', 2);
  if (serverEnd == std::string_view::npos || serverEnd == 2) return false;
  const std::size_t shareEnd = path.find('\\', serverEnd + 1);
  return shareEnd != std::string_view::npos && shareEnd > serverEnd + 1;
}

bool ProgramExists(platform::FileSystem& files, std::string_view path, std::uint64_t minSize) {
  if (!IsAbsoluteProgramPath(path)) return false;
  const platform::PathInfo info = files.Query(std::string(path));
  return info.kind == platform::PathKind::File && info.size >= minSize;
}

}  // namespace velu::jaws
