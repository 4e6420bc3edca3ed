// The JSON text the Wine probes (inspector, reader) print for the Python harness.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

namespace velu::e2e {

// Converts UTF-16 to UTF-8 in two passes. The first call, with a null buffer, returns the byte
// count, and the second fills a string of exactly that size. Because the length is passed
// explicitly, the result has no trailing NUL and any embedded NUL survives.
inline std::string ToUtf8(const std::wstring& text) {
  // Returns early on empty input, because WideCharToMultiByte fails and returns 0 when given a
  // length of zero.
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr,
                      nullptr);
  return out;
}

// A JSON string of UTF-8 `text`.
inline std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
          out += buffer;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

inline std::string Quote(const std::wstring& text) { return Quote(ToUtf8(text)); }

}  // namespace velu::e2e
