/*
 * Checks the text helpers: conversion between Windows-1252, UTF-8 and UTF-16, lowercasing in both
 * encodings, trimming, replacing with or without regard to case, and splitting paths.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <string>

namespace velu::text {
namespace {

// All 256 bytes, so the unassigned bytes must survive the round trip as well.
TEST(Cp1252, RoundTripGivesBackEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = Cp1252ToUtf8(all);
  const auto back = Utf8ToCp1252(utf8);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, all);
}

TEST(Cp1252, MapsTheSpecialRangeAndTheUnassignedBytes) {
  struct Case { unsigned char byte; const char* utf8; };
  // Unassigned bytes map to the code point with the same number, assigned ones to their
  // Windows-1252 character, in both directions.
  const Case cases[] = {
      {0x80, "\u20AC"}, {0x81, "\u0081"}, {0x8D, "\u008D"}, {0x8F, "\u008F"}, {0x90, "\u0090"},
      {0x9D, "\u009D"}, {0x9F, "\u0178"}, {0xE9, "\u00E9"}, {0x8C, "\u0152"}, {0x41, "A"}};
  for (const auto& c : cases) {
    const std::string one(1, static_cast<char>(c.byte));
    EXPECT_EQ(Cp1252ToUtf8(one), c.utf8) << int(c.byte);
    EXPECT_EQ(Utf8ToCp1252(c.utf8), one) << int(c.byte);
  }
}

TEST(Cp1252, RefusesWhatItCannotHold) {
  EXPECT_FALSE(Utf8ToCp1252("\u4E2D").has_value());  // a CJK character
  EXPECT_FALSE(Utf8ToCp1252("\xC3").has_value());     // truncated sequence
  EXPECT_FALSE(Utf8ToCp1252("\xC0\xAF").has_value()); // overlong
  // The lossy form writes ? for each character it cannot hold.
  EXPECT_EQ(Utf8ToCp1252Lossy("a\u4E2Db"), "a?b");
}

TEST(Utf16, BothByteOrdersSurrogatePairsAndWhatIsBroken) {
  struct Case {
    std::string bytes;
    bool bigEndian;
    std::string utf8;
  };
  const std::vector<Case> cases = {
      {std::string("A\0\xE9\0", 4), false, "A\xC3\xA9"},
      {std::string("\0A\0\xE9", 4), true, "A\xC3\xA9"},
      {"\x3C\xD8\xB5\xDF", false, "\xF0\x9F\x8E\xB5"},          // a pair
      {std::string("\x3C\xD8" "A\0", 4), false, "\xEF\xBF\xBD" "A"},  // a high surrogate alone
      {"\xB5\xDF", false, "\xEF\xBF\xBD"},                          // a low one alone
      {std::string("A\0B", 3), false, "A"},                          // an odd last byte
      {"", true, ""},
  };
  // Lone surrogates become U+FFFD, and an odd last byte is dropped.
  for (const Case& c : cases) EXPECT_EQ(Utf16ToUtf8(c.bytes, c.bigEndian), c.utf8);

  // And back: one unit below U+10000, a surrogate pair above it.
  std::u16string units;
  for (const char32_t cp : {U'A', U'\u00E9', U'\uFFFD', U'\U0001F3B5'}) AppendUtf16(units, cp);
  EXPECT_EQ(units, u"A\u00E9\uFFFD\U0001F3B5");
  // Five units, because U+1F3B5 takes a surrogate pair.
  EXPECT_EQ(units.size(), 5u);
}

TEST(Lower, FollowsTheWindows1252Rules) {
  EXPECT_EQ(LowerUtf8("ÀÉÎÕÜÞ×ŠŒŽŸABCxyz"), "àéîõüþ×šœžÿabcxyz");
  // Byte 0xD7 has no lower case and stays as it is.
  EXPECT_EQ(LowerCp1252(std::string("\xC0\xD7\xDE\x8A\x8C\x8E\x9F", 7)),
            std::string("\xE0\xD7\xFE\x9A\x9C\x9E\xFF", 7));
  // Every byte lowers the same way in both encodings.
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Cp1252ToUtf8(LowerCp1252(one)), LowerUtf8(Cp1252ToUtf8(one))) << b;
  }
}

TEST(Trim, RemovesSpacesOnlyNeverTabs) {
  EXPECT_EQ(Trim("  a b  "), "a b");
  // Only spaces are trimmed; tabs stay.
  EXPECT_EQ(Trim("\ta\t"), "\ta\t");
  EXPECT_EQ(Trim("    "), "");
  EXPECT_EQ(TrimLeft("  x "), "x ");
  EXPECT_EQ(TrimRight("  x "), "  x");
}

TEST(Replace, NoCaseReplacesEveryOccurrence) {
  EXPECT_EQ(ReplaceAllNoCase("%User%\\a\\%USER%\\", "%user%", "C:"), "C:\\a\\C:\\");
  // Case is ignored beyond ASCII too, so both É are replaced.
  EXPECT_EQ(ReplaceAllNoCase("ÉtÉ", "é", "e"), "ete");
  EXPECT_EQ(ReplaceAll("a.velumerge.jss", ".velumerge.jss", ""), "a");
}

TEST(Paths, SplitsAtTheLastSeparatorOfEitherKind) {
  EXPECT_EQ(FileNamePart("C:\\a\\b/c.jss"), "c.jss");
  // The folder keeps its trailing separator; a path with no separator gives an empty folder.
  EXPECT_EQ(FolderPart("C:\\a\\b/c.jss"), "C:\\a\\b/");
  EXPECT_EQ(FolderPart("c.jss"), "");
}

}  // namespace
}  // namespace velu::text
