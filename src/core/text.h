// Text helpers: Windows-1252 <-> UTF-8, the one lower-casing function, trimming.
//
// In memory every string is UTF-8. Package strings and the JAWS files are Windows-1252 bytes;
// they are converted at those boundaries only. "Case disregarded" everywhere means the
// Windows-1252 rules of LowerCp1252 / LowerUtf8 (A-Z, À-Þ except ×, Š Œ Ž Ÿ).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velu::text {

// Every byte maps to one code point; the five bytes Windows-1252 leaves unassigned
// (0x81 0x8D 0x8F 0x90 0x9D) map to U+0081 ... U+009D, as Windows does.
std::string Cp1252ToUtf8(std::string_view bytes);

// The inverse. Characters Windows-1252 cannot hold give nullopt; invalid UTF-8 too.
std::optional<std::string> Utf8ToCp1252(std::string_view utf8);
// Same, with '?' in place of what cannot be represented (for logging and the like).
std::string Utf8ToCp1252Lossy(std::string_view utf8);

// UTF-16 bytes (little-endian, or big-endian) as UTF-8; an unpaired surrogate becomes U+FFFD
// and an odd last byte is dropped.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

// One code point as UTF-8, or as UTF-16 (a surrogate pair above U+FFFF).
void AppendUtf8(std::string& out, char32_t cp);
void AppendUtf16(std::u16string& out, char32_t cp);
// Decodes the UTF-8 sequence at s[i] and advances i past it; nullopt for bytes that are not UTF-8
// (overlong forms and surrogates included), with i advanced by one.
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& i);
bool IsUtf8(std::string_view s);

// Lower-cases Windows-1252 bytes.
unsigned char LowerCp1252(unsigned char c);
std::string LowerCp1252(std::string_view bytes);
// Lower-cases UTF-8 text with the same rules (other characters unchanged).
std::string LowerUtf8(std::string_view utf8);

// Trims spaces only (never tabs) at both ends, or at one.
std::string_view Trim(std::string_view s);
std::string_view TrimLeft(std::string_view s);
std::string_view TrimRight(std::string_view s);

bool StartsWith(std::string_view s, std::string_view prefix);

// The UTF-8 byte-order mark: a settings or script file that starts with it is UTF-8, any other
// is Windows-1252.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
inline bool StartsWithUtf8Bom(std::string_view s) { return StartsWith(s, kUtf8Bom); }
bool EndsWith(std::string_view s, std::string_view suffix);

// Replaces every occurrence of `what` in `s`, compared without regard to case (UTF-8 text).
std::string ReplaceAllNoCase(std::string_view s, std::string_view what, std::string_view with);
// Removes every occurrence of `what` (exact case).
std::string ReplaceAll(std::string_view s, std::string_view what, std::string_view with);

// Decimal text of a number.
std::string Dec(std::int64_t n);

// File-name part (after the last "\" or "/") and folder part (up to and including it).
std::string_view FileNamePart(std::string_view path);
std::string_view FolderPart(std::string_view path);

}  // namespace velu::text
