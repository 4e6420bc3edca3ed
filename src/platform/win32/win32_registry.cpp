#include "platform/win32/win32_registry.h"

#include <iterator>
#include <vector>

#include "platform/win32/win32_base.h"

namespace velu::win32 {

namespace {

constexpr REGSAM kReadAccess = KEY_READ | KEY_WOW64_64KEY;
constexpr DWORD kMaxValueBytes = 1u << 20;  // far more than any text we read

UniqueKey OpenKey(platform::RegistryRoot root, const std::string& keyPath) {
  std::wstring path;
  if (!WidenName(keyPath, path)) return UniqueKey();
  HKEY base = root == platform::RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  HKEY key = nullptr;
  if (::RegOpenKeyExW(base, path.c_str(), 0, kReadAccess, &key) != ERROR_SUCCESS) {
    return UniqueKey();
  }
  return UniqueKey(key);
}

}  // namespace

std::optional<std::string> Win32Registry::SubkeyName(platform::RegistryRoot root,
                                                     const std::string& keyPath,
                                                     std::uint32_t index) {
  UniqueKey key = OpenKey(root, keyPath);
  if (!key) return std::nullopt;
  wchar_t name[256];  // key names are at most 255 characters
  DWORD length = static_cast<DWORD>(std::size(name));
  if (::RegEnumKeyExW(key.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  return Narrow(std::wstring_view(name, length));
}

std::optional<std::string> Win32Registry::ReadString(platform::RegistryRoot root,
                                                     const std::string& keyPath,
                                                     const std::string& valueName) {
  UniqueKey key = OpenKey(root, keyPath);
  if (!key) return std::nullopt;
  std::wstring name;
  if (!WidenName(valueName, name)) return std::nullopt;
  // The size may change between the two calls: ask again while it grows.
  std::vector<BYTE> bytes;
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD size = static_cast<DWORD>(bytes.size());
    const LONG status = ::RegQueryValueExW(key.Get(), name.c_str(), nullptr, nullptr,
                                           bytes.empty() ? nullptr : bytes.data(), &size);
    if (status == ERROR_SUCCESS && (!bytes.empty() || size == 0)) {
      bytes.resize(size);
      break;
    }
    if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) return std::nullopt;
    if (size > kMaxValueBytes) return std::nullopt;
    bytes.assign(size, 0);
    if (attempt == 3) return std::nullopt;
  }
  // The bytes are taken as UTF-16 text whatever the value's type; an odd last byte is no
  // character, and only the NULs at the end are dropped.
  std::wstring text(bytes.size() / 2, L'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<wchar_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  }
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return Narrow(text);
}

}  // namespace velu::win32
