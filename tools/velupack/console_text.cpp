/*
 * Turns a byte stream into UTF-16 for a console. Valid UTF-8 is read as such and any other byte
 * through Windows-1252, while an incomplete UTF-8 sequence at the end is held back when more input
 * is expected.
 */
#include "console_text.h"

#include <optional>

#include "core/text.h"

namespace velu::velupack {

namespace {

// Whether `rest` is the start of a UTF-8 sequence that more bytes could complete.
bool CutShort(std::string_view rest) {
  const auto lead = static_cast<unsigned char>(rest[0]);
  // The lead byte gives the sequence length, 0 for a byte that cannot start one; e.g. 0xE2 needs
  // 3, so "\xE2\x80", whose second byte is a continuation, counts as cut short.
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4                                 ? 4
                                                                                            : 0;
  if (rest.size() >= length) return false;
  for (std::size_t k = 1; k < rest.size(); ++k)
    if ((static_cast<unsigned char>(rest[k]) & 0xC0) != 0x80) return false;
  return true;
}

}  // namespace

std::size_t DecodeForConsole(std::string_view bytes, bool final, std::u16string& out) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t next = i;
    if (const std::optional<char32_t> cp = text::NextCodePoint(bytes, next)) {
      text::AppendUtf16(out, *cp);
      i = next;
      continue;
    }
    if (!final && CutShort(bytes.substr(i))) break;
    const std::string one = text::Cp1252ToUtf8(bytes.substr(i, 1));
    std::size_t at = 0;
    text::AppendUtf16(out, text::NextCodePoint(one, at).value_or(U'\uFFFD'));
    ++i;
  }
  return i;
}

}  // namespace velu::velupack
