// Files with the W functions; every write goes through a temporary file beside the target.
#pragma once

#include "platform/platform.h"

namespace velu::win32 {

// Writes `length` bytes as the whole content of `path`: a uniquely named temporary file in the
// same folder is written, flushed and then moved over the target. On any failure the temporary
// file is removed and the target is left as it was.
bool WriteFileSafely(const std::string& path, const std::uint8_t* data, std::size_t length);

class Win32FileSystem final : public platform::FileSystem {
 public:
  platform::PathInfo Query(const std::string& path) override;
  std::unique_ptr<platform::InputFile> OpenRead(const std::string& path) override;
  bool ReadAll(const std::string& path, std::vector<std::uint8_t>& out,
               std::uint64_t maxBytes) override;
  bool WriteAll(const std::string& path, const std::uint8_t* data, std::size_t length) override;
  bool CreateFolder(const std::string& path) override;
  bool CopyFile(const std::string& from, const std::string& to) override;
  bool DeleteFile(const std::string& path) override;
  std::vector<platform::FolderEntry> ListFolder(const std::string& path) override;
};

}  // namespace velu::win32
