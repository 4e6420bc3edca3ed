// What velupack needs of the platform seam to run the installer's own reader and extraction:
// files on the machine it runs on, and a user interface that only keeps the log lines.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/lines_ui.h"
#include "platform/platform.h"

namespace velu::velupack {

// The whole file; false when it cannot be opened or read to its end.
bool ReadWholeFile(const std::filesystem::path& path, std::string& out);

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
