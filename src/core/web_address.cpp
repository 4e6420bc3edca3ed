#include "core/web_address.h"

#include "core/text.h"

namespace velu::core {

namespace {

// Characters that would make the address read or show as another: blanks and control
// characters (C0, DEL, C1) would let one address pass for another on a command line; the
// bidirectional controls reorder what is shown and read (an address could show its parts the
// other way round); the line and paragraph separators break the line it stands on.
bool Disguises(char32_t c) {
  return c <= 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x2028 || c == 0x2029;
}

}  // namespace

std::optional<std::string> SafeWebAddress(std::string_view text) {
  const std::string_view trimmed = text::Trim(text);
  for (std::size_t i = 0; i < trimmed.size();) {
    const std::optional<char32_t> c = text::NextCodePoint(trimmed, i);
    if (!c || Disguises(*c)) return std::nullopt;
  }
  const std::string lower = text::LowerUtf8(trimmed);
  for (const std::string_view scheme : {"http://", "https://"}) {
    if (text::StartsWith(lower, scheme) && lower.size() > scheme.size()) return std::string(trimmed);
  }
  if (text::StartsWith(lower, "mailto:") && lower.size() > 7) return std::string(trimmed);
  if (text::StartsWith(lower, "www.") && lower.size() > 4) return "https://" + std::string(trimmed);
  return std::nullopt;
}

}  // namespace velu::core
