// The lexical scan shared by the masking and by the removal of tagged lines.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/text.h"

namespace velu::merge::detail {

// Lower-cased byte, with a tab as a space.
inline const std::array<unsigned char, 256>& LowerNoTabTable() {
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = text::LowerCp1252(static_cast<unsigned char>(b));
    t['\t'] = ' ';
    return t;
  }();
  return table;
}

// Writes the masked copy of `text` into `out` (resized to the same length). At every line feed
// that ends a line in which a line comment began, calls
// onLineComment(lineStart, semicolon, lineFeed): offsets of the line's first byte, of the
// comment's semicolon and of the line feed.
template <typename OnLineComment>
void MaskScan(std::string_view text, std::string& out, OnLineComment&& onLineComment) {
  const auto& lower = LowerNoTabTable();
  const std::size_t n = text.size();
  out.resize(n);
  bool inString = false;
  bool inBlock = false;
  bool inLine = false;
  std::size_t lineStart = 0;
  std::size_t semicolon = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const unsigned char c = lower[static_cast<unsigned char>(text[k])];
    bool opening = false;
    switch (c) {
      case '\n':
        inString = false;
        if (inLine) {
          inLine = false;
          onLineComment(lineStart, semicolon, k);
        }
        lineStart = k + 1;
        break;
      case '"':
        if (!inLine && !inBlock) {
          opening = !inString;
          inString = !inString;
        }
        break;
      case '*':
        if (k + 1 < n && text[k + 1] == '/') {
          // Closes a block comment whatever the other flags; both characters are blanked.
          inBlock = false;
          out[k] = ' ';
          out[k + 1] = ' ';
          ++k;
          continue;
        }
        break;
      case '/':
        if (!inString && k + 1 < n && text[k + 1] == '*') inBlock = true;
        break;
      case ';':
        if (!inString && !inBlock && !inLine) {
          inLine = true;
          semicolon = k;
        }
        break;
      default:
        break;
    }
    out[k] = static_cast<char>(((inString || inBlock || inLine) && !opening) ? ' ' : c);
  }
}

}  // namespace velu::merge::detail
