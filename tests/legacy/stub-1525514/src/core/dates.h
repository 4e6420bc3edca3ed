// Dates: seconds since 1970-01-01 00:00:00 of the local wall clock (naive, no time zone), and
// the masks %yyyy %yy %mm %dd %hh %ii %ss (letters in any case).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velu::core {

struct CivilTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

CivilTime ToCivil(std::int64_t seconds);
std::int64_t FromCivil(const CivilTime& t);

// Replaces each mask token by its two-digit number (four digits for %yyyy); other text is kept.
std::string FormatDate(std::string_view mask, std::int64_t seconds);
// Reads `text` with `mask`: tokens take their digits (one or two, four for %yyyy), other mask
// characters must match. nullopt when the text does not fit or names no real date in
// 1970 ... 2037 (the range of a signed 32-bit count of seconds).
std::optional<std::int64_t> ParseDate(std::string_view mask, std::string_view text);

}  // namespace velu::core
