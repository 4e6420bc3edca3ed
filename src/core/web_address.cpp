#include "core/web_address.h"

#include "core/text.h"

namespace velu::core {

std::optional<std::string> SafeWebAddress(std::string_view text) {
  const std::string_view trimmed = text::Trim(text);
  for (const char c : trimmed) {
    // Blanks and control characters would let one address pass for another on a command line.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return std::nullopt;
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
