/*
 * Answers the shell's questions: special folders, the temp folder, the executable's path, the
 * current folder, the UI language and the command-line arguments. It can also open a target with
 * its default action. Each path query gives an empty string on failure. SpecialFolder and
 * TempFolder end with a separator, while CurrentFolder drops it except at a root.
 */
#include "platform/win32/win32_shell.h"

#include "platform/win32/win32_base.h"

#include <shellapi.h>
#include <shlobj.h>

namespace velu::win32 {

namespace {

// An empty path stays empty rather than becoming "\". "C:\Temp" becomes "C:\Temp\", and "C:\Temp/"
// is left as it is.
std::string WithFinalSeparator(std::wstring path) {
  if (path.empty()) return {};
  if (path.back() != L'\\' && path.back() != L'/') path += L'\\';
  return Narrow(path);
}

}  // namespace

std::string Win32Shell::SpecialFolder(platform::SpecialFolderId id) {
  // CSIDL_APPDATA also stands for any value outside the three cases.
  int csidl = CSIDL_APPDATA;
  switch (id) {
    case platform::SpecialFolderId::AppData: csidl = CSIDL_APPDATA; break;
    case platform::SpecialFolderId::CommonAppData: csidl = CSIDL_COMMON_APPDATA; break;
    case platform::SpecialFolderId::Documents: csidl = CSIDL_PERSONAL; break;
  }
  wchar_t path[MAX_PATH + 1] = {};
  // SHGetFolderPathW expects a buffer of at least MAX_PATH characters and writes a NUL-terminated
  // path into it.
  if (::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) return {};
  return WithFinalSeparator(path);
}

std::string Win32Shell::TempFolder() {
  std::wstring path(MAX_PATH + 1, L'\0');
  for (int attempt = 0; attempt < 3; ++attempt) {
    // GetTempPathW returns the length without the NUL when the path fits, or the size needed with
    // the NUL when it does not. The buffer grows to that size and the call is made again, three
    // times at most, in case the value changes between calls.
    const DWORD length = ::GetTempPathW(static_cast<DWORD>(path.size()), path.data());
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return WithFinalSeparator(path);
    }
    path.assign(length + 1, L'\0');
  }
  return {};
}

std::string Win32Shell::ExecutablePath() {
  // GetModuleFileNameW truncates silently: grow the buffer until the whole path fits.
  std::wstring path(MAX_PATH, L'\0');
  // The buffer doubles from 260 to 520, 1040 and on to 16640. The next size, 33280, ends the loop,
  // so a path that still fills 16640 characters gives an empty answer.
  while (path.size() <= 32768) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A return equal to the buffer size means the path was cut.
    if (length < path.size()) {
      path.resize(length);
      return Narrow(path);
    }
    path.assign(path.size() * 2, L'\0');
  }
  return {};
}

std::string Win32Shell::CurrentFolder() {
  for (int attempt = 0; attempt < 3; ++attempt) {
    // With no buffer, the call gives the size including the NUL. With a buffer, it gives the
    // length without it, so length < needed means all was copied. If the folder grew between the
    // calls, the loop asks again.
    const DWORD needed = ::GetCurrentDirectoryW(0, nullptr);
    if (needed == 0) return {};
    std::wstring path(needed, L'\0');
    const DWORD length = ::GetCurrentDirectoryW(needed, path.data());
    if (length == 0) return {};
    if (length < needed) {
      path.resize(length);
      // A root keeps its separator ("C:\"); any other folder is given without one.
      if (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
      return Narrow(path);
    }
  }
  return {};
}

bool Win32Shell::OpenDefault(const std::string& target) {
  std::wstring wide;
  if (!WidenName(target, wide) || wide.empty()) return false;
  const HINSTANCE result =
      ::ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // ShellExecuteW reports success with a value above 32; lower values are error codes.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

std::uint16_t Win32Shell::DisplayLanguage() { return ::GetUserDefaultUILanguage(); }

std::vector<std::string> Win32Shell::Arguments() {
  int count = 0;
  // words[0] is the program itself and is skipped. The whole array is one block, freed with
  // LocalFree.
  LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (words == nullptr) return {};
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Narrow(words[i]));
  ::LocalFree(words);
  return arguments;
}

}  // namespace velu::win32
