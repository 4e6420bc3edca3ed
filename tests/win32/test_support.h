// Shared helpers of the backend tests: a scratch folder and small file helpers.
#pragma once

#include <string>

namespace velu::win32::test {

// A fresh folder under the temporary folder, removed with all it holds when destroyed.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder with a final "\"; Path("a") is the folder plus "a".
  const std::string& Folder() const { return folder_; }
  std::string Path(const std::string& name) const { return folder_ + name; }

 private:
  std::string folder_;
};

// Whole-file helpers that use the system directly, so that they check the backend rather
// than share its faults.
std::string ReadText(const std::string& path);
bool WriteText(const std::string& path, const std::string& text);
bool SetReadOnly(const std::string& path, bool readOnly);
// The folder of the running test program, with a final "\".
std::string ProgramFolder();
// Names in a folder other than "." and "..", sorted.
std::string ListNames(const std::string& folder);

}  // namespace velu::win32::test
