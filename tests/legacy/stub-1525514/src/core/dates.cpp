/*
 * Converts between seconds since 1970-01-01 UTC and calendar fields, and formats or parses dates
 * against a mask of case-insensitive %-tokens. FormatDate and ParseDate share TokenAt, so both
 * read the same mask syntax; any other character, including a '%' that starts no token, is
 * literal. ParseDate fills a CivilTime, checks its ranges, then turns it into seconds through
 * FromCivil.
 */
#include "core/dates.h"

#include <array>
#include <cctype>

namespace velu::core {
namespace {

// Days from 1970-01-01 to y-m-d (proleptic Gregorian), after H. Hinnant's civil algorithms.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Counts years from March, so January and February belong to the previous year and the leap day
  // falls at the end of that year.
  y -= m <= 2;
  // Floors the division for negative years so each era covers exactly 400 years.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Day of the year counted from March 1: March 1 gives (0+2)/5+0 = 0, and January 1 gives
  // (1530+2)/5 = 306.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[static_cast<std::size_t>(m - 1)];
}

enum class Token { None, Year4, Year2, Month, Day, Hour, Minute, Second };

// The token starting at mask[i] (after '%'), and its length including '%'.
Token TokenAt(std::string_view mask, std::size_t i, std::size_t& length) {
  auto at = [&](std::string_view word) {
    if (mask.size() - i < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k)
      if (std::tolower(static_cast<unsigned char>(mask[i + k])) != word[k]) return false;
    return true;
  };
  struct Entry { std::string_view word; Token token; };
  // "%yyyy" must come before "%yy", or a four-digit year would match as "%yy" and leave "yy" as
  // literal text.
  static constexpr std::array<Entry, 7> kTokens = {{{"%yyyy", Token::Year4}, {"%yy", Token::Year2},
      {"%mm", Token::Month}, {"%dd", Token::Day}, {"%hh", Token::Hour}, {"%ii", Token::Minute},
      {"%ss", Token::Second}}};
  for (const auto& e : kTokens) {
    if (at(e.word)) {
      length = e.word.size();
      return e.token;
    }
  }
  // A '%' that starts no token is copied or matched as itself.
  length = 1;
  return Token::None;
}

void AppendTwo(std::string& out, int n) {
  // Keeps only the last two digits, so 2024 % 100 = 24 gives "24", and 5 gives "05".
  out += static_cast<char>('0' + (n / 10) % 10);
  out += static_cast<char>('0' + n % 10);
}

}  // namespace

CivilTime ToCivil(std::int64_t seconds) {
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  // Integer division truncates toward zero, so -1 gives days 0 and rest -1. The fix-up turns this
  // into 1969-12-31 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Inverse of DaysFromCivil.
  const std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  CivilTime t;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

std::int64_t FromCivil(const CivilTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

std::string FormatDate(std::string_view mask, std::int64_t seconds) {
  const CivilTime t = ToCivil(seconds);
  std::string out;
  for (std::size_t i = 0; i < mask.size();) {
    std::size_t length = 1;
    const Token token = mask[i] == '%' ? TokenAt(mask, i, length) : Token::None;
    switch (token) {
      // No padding here: year 999 prints as "999".
      case Token::Year4: out += std::to_string(t.year); break;
      case Token::Year2: AppendTwo(out, t.year % 100); break;
      case Token::Month: AppendTwo(out, t.month); break;
      case Token::Day: AppendTwo(out, t.day); break;
      case Token::Hour: AppendTwo(out, t.hour); break;
      case Token::Minute: AppendTwo(out, t.minute); break;
      case Token::Second: AppendTwo(out, t.second); break;
      case Token::None: out += mask[i]; break;
    }
    i += length;
  }
  return out;
}

std::optional<std::int64_t> ParseDate(std::string_view mask, std::string_view text) {
  CivilTime t;
  std::size_t p = 0;
  auto number = [&](std::size_t minDigits, std::size_t maxDigits) -> std::optional<int> {
    std::size_t n = 0;
    int value = 0;
    // Reads greedily up to maxDigits, so mask "%mm%dd" on "123" reads month 12, then day 3.
    while (n < maxDigits && p < text.size() && std::isdigit(static_cast<unsigned char>(text[p]))) {
      value = value * 10 + (text[p] - '0');
      ++p;
      ++n;
    }
    if (n < minDigits) return std::nullopt;
    return value;
  };
  for (std::size_t i = 0; i < mask.size();) {
    std::size_t length = 1;
    const Token token = mask[i] == '%' ? TokenAt(mask, i, length) : Token::None;
    std::optional<int> v;
    switch (token) {
      case Token::Year4: v = number(4, 4); if (v) t.year = *v; break;
      // Two-digit years pivot at 70: "70" gives 1970 and "69" gives 2069, which the range check
      // below then rejects.
      case Token::Year2: v = number(1, 2); if (v) t.year = *v < 70 ? 2000 + *v : 1900 + *v; break;
      case Token::Month: v = number(1, 2); if (v) t.month = *v; break;
      case Token::Day: v = number(1, 2); if (v) t.day = *v; break;
      case Token::Hour: v = number(1, 2); if (v) t.hour = *v; break;
      case Token::Minute: v = number(1, 2); if (v) t.minute = *v; break;
      case Token::Second: v = number(1, 2); if (v) t.second = *v; break;
      case Token::None:
        if (p >= text.size() || text[p] != mask[i]) return std::nullopt;
        ++p;
        // A matched literal sets a value only so the check below passes.
        v = 0;
        break;
    }
    if (!v) return std::nullopt;
    i += length;
  }
  // Text left over after the mask is used up makes the parse fail.
  if (p != text.size()) return std::nullopt;
  // Fields missing from the mask keep CivilTime's initial values. Up to 2037-12-31 23:59:59 the
  // result stays below 2^31 seconds.
  if (t.year < 1970 || t.year > 2037 || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > DaysInMonth(t.year, t.month) || t.hour > 23 || t.minute > 59 || t.second > 59)
    return std::nullopt;
  return FromCivil(t);
}

}  // namespace velu::core
