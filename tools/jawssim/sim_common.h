// Shared helpers of the JAWS stand-ins: where a simulated JAWS version keeps its files, small
// file and process utilities. Every stand-in learns its version from the name of the folder it
// runs from, as a real installation lays one folder out per version.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace velu::jawssim {

// Owns a Win32 handle; both null and INVALID_HANDLE_VALUE mean "none".
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() { Reset(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle(Handle&& other) noexcept : h_(other.h_) { other.h_ = nullptr; }
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      Reset();
      h_ = other.h_;
      other.h_ = nullptr;
    }
    return *this;
  }
  HANDLE Get() const { return h_; }
  bool Valid() const { return h_ != nullptr && h_ != INVALID_HANDLE_VALUE; }
  void Reset() {
    if (Valid()) CloseHandle(h_);
    h_ = nullptr;
  }

 private:
  HANDLE h_ = nullptr;
};

// Folder of the running executable, ending in "\".
std::wstring ExeFolder();
// Last component of a folder path ("C:\x\2024\" gives "2024").
std::wstring LastComponent(const std::wstring& folder);
// Folder part of a path, up to and including its last "\" or "/"; "" when there is none.
std::wstring FolderOf(const std::wstring& path);
// Adds a final "\" unless the text already ends in one.
std::wstring WithSlash(std::wstring folder);
// Decimal digits at the start of a version key ("10.0" gives 10, "2024" gives 2024, "x" gives 0).
int MajorVersion(const std::wstring& versionKey);

// Roots that hold the language folders of a version: for versions before 6 only
// "<program folder>SETTINGS\", else the per-user and the all-users settings folders.
struct SettingsRoots {
  std::wstring user;    // empty before version 6
  std::wstring shared;  // the all-users folder, or the program folder's SETTINGS\ before 6
};
SettingsRoots RootsOf(const std::wstring& versionKey, const std::wstring& programFolder);

// Three-letter subfolders of a folder, sorted.
std::vector<std::wstring> LanguageFolders(const std::wstring& root);
// Files of a folder matching a pattern ("*.jsb"), full paths, sorted.
std::vector<std::wstring> FilesIn(const std::wstring& folder, const std::wstring& pattern);

bool IsFile(const std::wstring& path);
bool SameTextNoCase(const std::wstring& a, const std::wstring& b);

std::string ToUtf8(const std::wstring& text);
std::wstring FromCodePage(const std::string& bytes, UINT codePage);

// Reads a whole file (at most maxBytes); false when it cannot be read or is larger.
bool ReadWhole(const std::wstring& path, std::string& bytes, size_t maxBytes);
// Replaces a file with the bytes given through a temporary file beside it.
bool WriteWhole(const std::wstring& path, const std::string& bytes);
// Appends the bytes in one write, creating the file when missing.
bool AppendTo(const std::wstring& path, const std::string& bytes);

// "2026-12-12 13:05:09.123", local time.
std::string Timestamp();

// Image folder ("...\", as the system spells it) of a process; "" when it cannot be read.
std::wstring ProcessFolder(HANDLE process);

}  // namespace velu::jawssim
