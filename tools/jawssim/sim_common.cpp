/*
 * Shared helpers of the simulator tools: path handling, the settings roots of each version, sorted
 * folder listings, text conversion between UTF-16 and byte code pages, reading and replacing whole
 * files, log appending and timestamps. Folder strings from FolderOf, WithSlash, KnownFolder and
 * RootsOf end with a separator, so callers build paths by plain concatenation. Failures come back
 * as empty strings or false rather than as errors, and callers treat an empty folder as absent.
 */
#include "sim_common.h"

#include <shlobj.h>

#include <algorithm>
#include <cstdio>

namespace velu::jawssim {

namespace {

// Returns the folder of a CSIDL with a trailing backslash, or empty when the shell cannot resolve
// it.
std::wstring KnownFolder(int csidl) {
  wchar_t buffer[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer))) return L"";
  return WithSlash(buffer);
}

// Builds "<known folder>Freedom Scientific\JAWS\<key>\Settings\"; it stays empty when the known
// folder is unknown, so RootsOf can leave that root empty.
std::wstring SettingsUnder(int csidl, const std::wstring& versionKey) {
  std::wstring base = KnownFolder(csidl);
  if (base.empty()) return L"";
  return base + L"Freedom Scientific\\JAWS\\" + versionKey + L"\\Settings\\";
}

// Ordinal, case-insensitive ordering, so listings sort the same way whatever the locale.
bool LessNoCase(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_LESS_THAN;
}

// Calls back for every entry of a folder listing except "." and "..".
template <typename F>
void ForEachEntry(const std::wstring& pattern, F&& f) {
  // If FindFirstFileW fails, whether the folder is missing or nothing matches, there are simply no
  // entries.
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(pattern.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    std::wstring name = data.cFileName;
    if (name != L"." && name != L"..") f(name, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
  } while (FindNextFileW(find, &data));
  FindClose(find);
}

}  // namespace

// A path of 32768 characters or more counts as truncated and gives an empty folder.
std::wstring ExeFolder() {
  std::wstring path(32768, L'\0');
  DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  if (n == 0 || n >= path.size()) return L"";
  path.resize(n);
  return FolderOf(path);
}

// Keeps the separator: "C:\a\b.exe" gives "C:\a\"; a bare name gives an empty string.
std::wstring FolderOf(const std::wstring& path) {
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? L"" : path.substr(0, slash + 1);
}

// Trailing separators are ignored: "C:\x\fra\" gives "fra"; a name without separators is returned
// whole.
std::wstring LastComponent(const std::wstring& folder) {
  std::wstring f = folder;
  while (!f.empty() && (f.back() == L'\\' || f.back() == L'/')) f.pop_back();
  size_t slash = f.find_last_of(L"\\/");
  return slash == std::wstring::npos ? f : f.substr(slash + 1);
}

std::wstring WithSlash(std::wstring folder) {
  if (folder.empty() || (folder.back() != L'\\' && folder.back() != L'/')) folder += L'\\';
  return folder;
}

// Reads leading decimal digits only: "17.0" gives 17 and "abc" gives 0. The bound stops
// accumulating before the int could overflow.
int MajorVersion(const std::wstring& versionKey) {
  int major = 0;
  for (wchar_t c : versionKey) {
    if (c < L'0' || c > L'9' || major > 100000) break;
    major = major * 10 + (c - L'0');
  }
  return major;
}

SettingsRoots RootsOf(const std::wstring& versionKey, const std::wstring& programFolder) {
  SettingsRoots roots;
  if (MajorVersion(versionKey) < 6) {
    roots.shared = WithSlash(programFolder) + L"SETTINGS\\";
    return roots;
  }
  roots.user = SettingsUnder(CSIDL_APPDATA, versionKey);
  roots.shared = SettingsUnder(CSIDL_COMMON_APPDATA, versionKey);
  return roots;
}

// Only subfolder names of exactly three characters count as languages, sorted with LessNoCase; an
// empty root gives none.
std::vector<std::wstring> LanguageFolders(const std::wstring& root) {
  std::vector<std::wstring> found;
  if (root.empty()) return found;
  ForEachEntry(WithSlash(root) + L"*", [&](const std::wstring& name, bool folder) {
    if (folder && name.size() == 3) found.push_back(name);
  });
  std::sort(found.begin(), found.end(), LessNoCase);
  return found;
}

// Returns full paths of matching files, not folders, in LessNoCase order.
std::vector<std::wstring> FilesIn(const std::wstring& folder, const std::wstring& pattern) {
  std::vector<std::wstring> found;
  std::wstring base = WithSlash(folder);
  ForEachEntry(base + pattern, [&](const std::wstring& name, bool isFolder) {
    if (!isFolder) found.push_back(base + name);
  });
  std::sort(found.begin(), found.end(), LessNoCase);
  return found;
}

bool IsFile(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool SameTextNoCase(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::string ToUtf8(const std::wstring& text) {
  if (text.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                              nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

std::wstring FromCodePage(const std::string& bytes, UINT codePage) {
  if (bytes.empty()) return {};
  int n = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
  return out;
}

// Files over maxBytes are refused whole. Reads go in chunks of at most 1 MiB because ReadFile
// takes a DWORD count; a zero-byte read before the expected size, as when the file shrinks, fails.
// Write sharing lets it read logs that other processes keep appending to.
bool ReadWhole(const std::wstring& path, std::string& bytes, size_t maxBytes) {
  Handle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return false;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 ||
      static_cast<unsigned long long>(size.QuadPart) > maxBytes)
    return false;
  bytes.assign(static_cast<size_t>(size.QuadPart), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
    DWORD got = 0;
    if (!ReadFile(file.Get(), bytes.data() + done, chunk, &got, nullptr) || got == 0) return false;
    done += got;
  }
  return true;
}

// The bytes go to PATH.tmp first and then replace path in one move, so path holds either the old
// content or the complete new content. The handle is reset before the delete because the file was
// opened without sharing.
bool WriteWhole(const std::wstring& path, const std::string& bytes) {
  std::wstring temp = path + L".tmp";
  {
    Handle file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return false;
    DWORD written = 0;
    if (!WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size()) {
      file.Reset();
      DeleteFileW(temp.c_str());
      return false;
    }
  }
  if (!MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileW(temp.c_str());
    return false;
  }
  return true;
}

// Opened with append access only, so each write lands at the current end even when several
// processes log to the same file; OPEN_ALWAYS creates the file on first use.
bool AppendTo(const std::wstring& path, const std::string& bytes) {
  Handle file(CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return false;
  DWORD written = 0;
  return WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

// Local time formatted as "YYYY-MM-DD hh:mm:ss.mmm", zero-padded.
std::string Timestamp() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02u %02u:%02u:%02u.%03u", t.wYear, t.wMonth, t.wDay,
                t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
  return buffer;
}

// Folder of the process image with its trailing separator, or empty when the query fails, which
// matches no program folder.
std::wstring ProcessFolder(HANDLE process) {
  std::wstring path(32768, L'\0');
  DWORD size = static_cast<DWORD>(path.size());
  if (!QueryFullProcessImageNameW(process, 0, path.data(), &size)) return L"";
  path.resize(size);
  return FolderOf(path);
}

}  // namespace velu::jawssim
