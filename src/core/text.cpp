/*
 * Converts text between UTF-8, UTF-16 and Windows-1252, lower-cases a small fixed set of letter
 * pairs in both UTF-8 and Windows-1252, and offers trimming, prefix tests, replacing and path
 * splitting. NextCodePoint is the shared decoder. It rejects overlong, surrogate and out-of-range
 * sequences and then steps past one byte. Each converter decides what a rejection means: the whole
 * call fails, the character becomes '?', or the bytes are kept as they are.
 */
#include "core/text.h"

#include <array>

namespace velu::text {
namespace {

// Code points of the bytes 0x80-0x9F in Windows-1252; the unassigned ones keep their own value.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t ByteToCodePoint(unsigned char b) {
  // Bytes 0x80 to 0x9F go through the table; every other byte is its own code point, as in
  // Latin-1.
  if (b >= 0x80 && b < 0xA0) return kHigh[b - 0x80];
  return b;
}

std::optional<unsigned char> CodePointToByte(char32_t cp) {
  // Code points below 0x80 and from 0xA0 to 0xFF are the same byte. Any other code point needs an
  // entry in the table: 0x20AC gives byte 0x80, and 0x0081 gives 0x81 through the kept entry.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == cp) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

char32_t LowerCodePoint(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 32;
  // Latin-1 capitals from 0xC0 to 0xDE sit 32 below their small letters; 0xD7 is skipped, since
  // only it in that range has no small form.
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
  switch (cp) {
    case 0x0160: return 0x0161;  // Š
    case 0x0152: return 0x0153;  // Œ
    case 0x017D: return 0x017E;  // Ž
    case 0x0178: return 0x00FF;  // Ÿ
    default: return cp;
  }
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // Two-byte form: 0xE9 gives 0xC3 0xA9.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
    return;
  }
  // Surrogate pair: 0x1F600 becomes 0xF600, giving 0xD83D then 0xDE00.
  cp -= 0x10000;
  out += static_cast<char16_t>(0xD800 + (cp >> 10));
  out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
}

// Decodes one UTF-8 sequence at s[i]; advances i. nullopt for an invalid sequence (i advances by 1).
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& i) {
  // The caller must keep i below s.size().
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; min = 0x80; }
  else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; min = 0x800; }
  else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; min = 0x10000; }
  else { ++i; return std::nullopt; }
  // Too few continuation bytes remain; for example, 0xC3 as the last byte is rejected.
  if (s.size() - i <= static_cast<std::size_t>(extra)) { ++i; return std::nullopt; }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) { ++i; return std::nullopt; }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Rejects overlong forms such as 0xC0 0xAF, which decodes to 0x2F and is below 0x80, as well as
  // encoded surrogates and values past 0x10FFFF.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++i; return std::nullopt; }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

bool IsUtf8(std::string_view s) {
  // The loop has no increment because NextCodePoint always moves i forward, by one byte even on
  // failure.
  for (std::size_t i = 0; i < s.size();)
    if (!NextCodePoint(s, i)) return false;
  return true;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  const auto unit = [&](std::size_t k) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[k]);
    const auto b = static_cast<unsigned char>(bytes[k + 1]);
    return bigEndian ? (static_cast<char32_t>(a) << 8) | b : (static_cast<char32_t>(b) << 8) | a;
  };
  std::string out;
  out.reserve(bytes.size());
  // An odd trailing byte is ignored.
  const std::size_t units = bytes.size() / 2;
  for (std::size_t u = 0; u < units; ++u) {
    const char32_t c = unit(2 * u);
    // A high surrogate pairs only with a following low one. Any half left unpaired becomes U+FFFD.
    if (c >= 0xD800 && c <= 0xDBFF && u + 1 < units) {
      const char32_t low = unit(2 * (u + 1));
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
        ++u;
        continue;
      }
    }
    AppendUtf8(out, c >= 0xD800 && c <= 0xDFFF ? 0xFFFD : c);
  }
  return out;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  // The extra eighth is only a starting capacity; the string grows as needed.
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char c : bytes) AppendUtf8(out, ByteToCodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::optional<std::string> Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  // This conversion is strict: any undecodable byte, or any code point outside Windows-1252, makes
  // the whole call return nullopt.
  for (std::size_t i = 0; i < utf8.size();) {
    auto cp = NextCodePoint(utf8, i);
    if (!cp) return std::nullopt;
    auto b = CodePointToByte(*cp);
    if (!b) return std::nullopt;
    out += static_cast<char>(*b);
  }
  return out;
}

std::string Utf8ToCp1252Lossy(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    auto cp = NextCodePoint(utf8, i);
    auto b = cp ? CodePointToByte(*cp) : std::nullopt;
    // Each rejected code point gives one '?'. So does each invalid byte, since the decoder steps
    // one byte past it.
    out += b ? static_cast<char>(*b) : '?';
  }
  return out;
}

unsigned char LowerCp1252(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
  switch (c) {
    case 0x8A: return 0x9A;  // Š
    case 0x8C: return 0x9C;  // Œ
    case 0x8E: return 0x9E;  // Ž
    case 0x9F: return 0xFF;  // Ÿ
    default: return c;
  }
}

std::string LowerCp1252(std::string_view bytes) {
  std::string out(bytes);
  for (char& c : out) c = static_cast<char>(LowerCp1252(static_cast<unsigned char>(c)));
  return out;
}

std::string LowerUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t start = i;
    auto cp = NextCodePoint(utf8, i);
    if (!cp) {
      out.append(utf8.substr(start, i - start));  // keep bytes we cannot decode as they are
      continue;
    }
    AppendUtf8(out, LowerCodePoint(*cp));
  }
  return out;
}

std::string_view TrimLeft(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && s[b] == ' ') ++b;
  return s.substr(b);
}

std::string_view TrimRight(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && s[e - 1] == ' ') --e;
  return s.substr(0, e);
}

std::string_view Trim(std::string_view s) { return TrimRight(TrimLeft(s)); }

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string ReplaceAllNoCase(std::string_view s, std::string_view what, std::string_view with) {
  if (what.empty()) return std::string(s);
  // Lower-casing keeps every character's UTF-8 length except none in our rules (all pairs are
  // of equal length), so offsets in the lowered copies are offsets in the originals.
  const std::string ls = LowerUtf8(s);
  const std::string lw = LowerUtf8(what);
  std::string out;
  std::size_t pos = 0;
  while (true) {
    // The match is found in the lowered copies, but the output pieces come from the original, so
    // unmatched text keeps its case: replacing "%AN" in "v %an/%AN" with "2" gives "v 2/2".
    const std::size_t hit = ls.find(lw, pos);
    if (hit == std::string::npos) break;
    out.append(s.substr(pos, hit - pos));
    out.append(with);
    // Moving past the whole match keeps matches from overlapping, and the inserted text is never
    // searched again.
    pos = hit + lw.size();
  }
  out.append(s.substr(pos));
  return out;
}

std::string ReplaceAll(std::string_view s, std::string_view what, std::string_view with) {
  // An empty search string returns the input at once, which also keeps the loop from stopping at
  // offset 0 forever.
  if (what.empty()) return std::string(s);
  std::string out;
  std::size_t pos = 0;
  while (true) {
    const std::size_t hit = s.find(what, pos);
    if (hit == std::string_view::npos) break;
    out.append(s.substr(pos, hit - pos));
    out.append(with);
    pos = hit + what.size();
  }
  out.append(s.substr(pos));
  return out;
}

std::string Dec(std::int64_t n) { return std::to_string(n); }

std::string_view FileNamePart(std::string_view path) {
  // Either separator counts: "a/b\c.txt" gives "c.txt", and FolderPart gives "a/b\" with the
  // separator kept.
  const std::size_t p = path.find_last_of("\\/");
  return p == std::string_view::npos ? path : path.substr(p + 1);
}

std::string_view FolderPart(std::string_view path) {
  const std::size_t p = path.find_last_of("\\/");
  // A path with no separator has an empty folder part.
  return p == std::string_view::npos ? std::string_view{} : path.substr(0, p + 1);
}

}  // namespace velu::text
