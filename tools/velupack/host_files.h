// What velupack needs of the platform seam to run the installer's own reader and extraction:
// files on the machine it runs on, and a user interface that only keeps the log lines.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/lines_ui.h"
#include "platform/platform.h"

namespace velu::velupack {

// The whole file; false when it cannot be opened or read to its end.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out);

// Why a file cannot be opened for reading, in words ("no such file", "it is a folder", ...).
std::string WhyUnreadable(const std::filesystem::path& path);

// Writes `bytes` as the whole file at `path`: into a new file beside it, then renamed over it, so
// that a failure (a full disk, say) leaves no half-written file and any old one as it was.
// False with `error` set (in words) on failure.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// Whether two paths name one existing file, however they are spelled (links, case, "..").
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Paths are UTF-8, in the host's own syntax.
class HostFileSystem final : public platform::FileSystem {
 public:
  platform::PathInfo Query(const std::string& path) override;
  std::unique_ptr<platform::InputFile> OpenRead(const std::string& path) override;
  bool ReadAll(const std::string& path, std::vector<std::uint8_t>& out, std::uint64_t maxBytes) override;
  bool WriteAll(const std::string& path, const std::uint8_t* data, std::size_t length) override;
  bool CreateFolder(const std::string& path) override;
  bool CopyFile(const std::string& from, const std::string& to) override;
  bool DeleteFile(const std::string& path) override;
  std::vector<platform::FolderEntry> ListFolder(const std::string& path) override;
};

// The package reader writes its log through a window-less user interface.
using LogOnlyUi = core::LinesUi;

}  // namespace velu::velupack
