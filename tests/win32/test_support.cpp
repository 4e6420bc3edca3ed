/*
 * Gives the backend tests a scratch folder and file helpers that call the Win32 file functions
 * themselves. ScratchFolder makes a uniquely named folder under the temporary folder in its
 * constructor. Its destructor deletes that folder and everything in it through RemoveTree. The
 * other helpers take narrow paths, widen them for the wide-character calls and narrow any names
 * they return.
 */
#include "test_support.h"

#include <algorithm>
#include <vector>

#include "platform/win32/win32_base.h"

namespace velu::win32::test {

namespace {

// Depth first: each entry's attributes are reset to normal before it is deleted, so files left
// read-only by SetReadOnly still go. Every failure is ignored.
void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW data{};
  UniqueFind find(::FindFirstFileW((folder + L"\\*").c_str(), &data));
  if (find) {
    do {
      const std::wstring name = data.cFileName;
      // Skipping these keeps the recursion from walking into the folder itself or into its parent.
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        RemoveTree(path);
      } else {
        ::DeleteFileW(path.c_str());
      }
    } while (::FindNextFileW(find.Get(), &data));
  }
  // The search handle is closed before the folder it lists is removed.
  find.Reset();
  ::RemoveDirectoryW(folder.c_str());
}

}  // namespace

ScratchFolder::ScratchFolder() {
  wchar_t temp[MAX_PATH + 1] = {};
  ::GetTempPathW(MAX_PATH + 1, temp);
  // Each attempt adds its index to the tick count, so a name already taken is followed by a
  // different one. After 100 failures folder_ stays empty and the destructor deletes nothing.
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::wstring folder = std::wstring(temp) + L"velu-w32-" +
                                std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                std::to_wstring(::GetTickCount64() + attempt);
    if (::CreateDirectoryW(folder.c_str(), nullptr)) {
      // Kept with a final backslash so Path can append a name directly.
      folder_ = Narrow(folder) + "\\";
      return;
    }
  }
}

ScratchFolder::~ScratchFolder() {
  // The final backslash is dropped, since RemoveTree appends its own separators.
  if (!folder_.empty()) RemoveTree(Widen(folder_.substr(0, folder_.size() - 1)));
}

std::string ReadText(const std::string& path) {
  UniqueHandle file(::CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  // A marker distinct from the empty text of an empty file.
  if (!file) return "<missing>";
  std::string text;
  char buffer[4096];
  DWORD got = 0;
  // The loop ends on a read failure or on zero bytes read, which is the end of the file.
  while (::ReadFile(file.Get(), buffer, sizeof(buffer), &got, nullptr) && got > 0) {
    text.append(buffer, got);
  }
  return text;
}

bool WriteText(const std::string& path, const std::string& text) {
  UniqueHandle file(::CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  // True only if the file opened and every byte was written; CREATE_ALWAYS empties an existing
  // file first.
  return file &&
         ::WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
         written == text.size();
}

bool SetReadOnly(const std::string& path, bool readOnly) {
  return ::SetFileAttributesW(Widen(path).c_str(),
                              readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL) != 0;
}

std::string ProgramFolder() {
  wchar_t path[32768] = {};
  const DWORD length = ::GetModuleFileNameW(nullptr, path, 32768);
  std::wstring text(path, length);
  // Keeps the path up to and including the last backslash; with none, npos + 1 wraps to 0 and the
  // result is empty.
  return Narrow(text.substr(0, text.find_last_of(L'\\') + 1));
}

std::string ListNames(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW data{};
  // The folder must end with a backslash, since the pattern is appended directly.
  UniqueFind find(::FindFirstFileW((Widen(folder) + L"*").c_str(), &data));
  if (find) {
    do {
      const std::wstring name = data.cFileName;
      if (name != L"." && name != L"..") names.push_back(Narrow(name));
    } while (::FindNextFileW(find.Get(), &data));
  }
  std::sort(names.begin(), names.end());
  std::string out;
  // Names are joined with "|" in sorted order: b and a give "a|b", and an empty folder gives "".
  for (const std::string& name : names) out += (out.empty() ? "" : "|") + name;
  return out;
}

}  // namespace velu::win32::test
