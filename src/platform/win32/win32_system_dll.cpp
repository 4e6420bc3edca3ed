#include "platform/win32/win32_system_dll.h"

#include <string>

namespace velu::win32 {

namespace {

// A file name alone: a path would bypass the system folder.
bool IsBareName(std::wstring_view name) {
  return !name.empty() && name != L"." && name != L".." &&
         name.find_first_of(std::wstring_view(L"\\/:\0", 4)) == std::wstring_view::npos;
}

std::wstring SystemFolder() {
  const UINT size = ::GetSystemDirectoryW(nullptr, 0);
  if (size == 0) return {};
  std::wstring folder(size, L'\0');
  const UINT length = ::GetSystemDirectoryW(folder.data(), size);
  if (length == 0 || length >= size) return {};
  folder.resize(length);
  if (folder.back() != L'\\') folder += L'\\';
  return folder;
}

}  // namespace

void RestrictDllSearchToSystem() {
  HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  // Looked up: Windows 7 has it only with an update.
  const FARPROC address =
      kernel != nullptr ? ::GetProcAddress(kernel, "SetDefaultDllDirectories") : nullptr;
  if (address != nullptr) {
    using SetDirectories = BOOL(WINAPI*)(DWORD);
    const auto setDirectories =
        reinterpret_cast<SetDirectories>(reinterpret_cast<void (*)()>(address));
    if (setDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32)) return;
  }
  // Without it, at least the current folder leaves the search.
  ::SetDllDirectoryW(L"");
}

HMODULE LoadFromSystemFolderPath(std::wstring_view fileName) {
  if (!IsBareName(fileName)) return nullptr;
  std::wstring path = SystemFolder();
  if (path.empty()) return nullptr;
  path += fileName;
  // With a full path, this flag makes the DLL's own imports be looked for in its folder first
  // rather than in the program's.
  return ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

SystemDll::SystemDll(std::wstring_view fileName) {
  if (!IsBareName(fileName)) return;
  const std::wstring name(fileName);
  HMODULE module = ::LoadLibraryExW(name.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  // Windows 7 without KB2533623 refuses the flag; whatever the failure, the full path in the
  // system folder is as safe and costs one more try.
  if (module == nullptr) module = LoadFromSystemFolderPath(fileName);
  module_.Reset(module);
}

SystemDll::Address SystemDll::FindAddress(const char* name) const noexcept {
  if (!Loaded() || name == nullptr) return nullptr;
  return reinterpret_cast<Address>(::GetProcAddress(module_.Get(), name));
}

}  // namespace velu::win32
