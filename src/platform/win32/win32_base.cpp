/*
 * Converts text between UTF-8 and UTF-16 with the Windows code-page calls, and turns a system
 * error code into one line of UTF-8. Widen and WidenName share one helper that sizes the output
 * with a first call and fills it with a second. Narrow does the same in the other direction, and
 * ErrorText passes the system's message through Narrow.
 */
#include "platform/win32/win32_base.h"

#include <climits>

namespace velu::win32 {

namespace {

std::wstring ToWide(std::string_view utf8, DWORD flags, bool& ok) {
  ok = true;
  if (utf8.empty()) return {};
  // The Windows calls take an int length, so a longer input cannot be passed and counts as a
  // failure.
  if (utf8.size() > static_cast<std::size_t>(INT_MAX)) {
    ok = false;
    return {};
  }
  const int inLength = static_cast<int>(utf8.size());
  // A null buffer with size 0 makes the call return the needed count of UTF-16 units without
  // writing anything.
  const int length = ::MultiByteToWideChar(CP_UTF8, flags, utf8.data(), inLength, nullptr, 0);
  if (length <= 0) {
    ok = false;
    return {};
  }
  std::wstring out(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, flags, utf8.data(), inLength, out.data(), length);
  return out;
}

}  // namespace

std::wstring Widen(std::string_view utf8) {
  bool ok = true;
  return ToWide(utf8, 0, ok);
}

bool WidenName(std::string_view utf8, std::wstring& out) {
  out.clear();
  // Checked before converting, since an embedded NUL would otherwise come through as an L'\0'
  // inside the name.
  if (utf8.find('\0') != std::string_view::npos) return false;
  bool ok = true;
  out = ToWide(utf8, MB_ERR_INVALID_CHARS, ok);
  return ok;
}

std::string Narrow(std::wstring_view utf16) {
  if (utf16.empty() || utf16.size() > static_cast<std::size_t>(INT_MAX)) return {};
  const int inLength = static_cast<int>(utf16.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), inLength, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string out(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), inLength, out.data(), length, nullptr, nullptr);
  return out;
}

std::string ErrorText(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text = length > 0 && buffer != nullptr ? std::wstring(buffer, length) : L"";
  if (buffer != nullptr) ::LocalFree(buffer);
  // Trailing line breaks and spaces are trimmed so that "error 5: <message>" stays on one line.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
    text.pop_back();
  }
  std::string result = "error " + std::to_string(error);
  if (!text.empty()) result += ": " + Narrow(text);
  return result;
}

}  // namespace velu::win32
