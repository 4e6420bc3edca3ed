// The user's texts in two languages: every key in both, the same placeholders, values put in
// once, and the choice of the language.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "core/texts.h"
#include "wizard/dispatch.h"

namespace velu::core {
namespace {

// A text missing or with other placeholders in one language already stops the build (a
// static_assert in texts.cpp); this says which key, should that check ever be loosened.
TEST(Texts, EveryKeyHasBothLanguagesWithTheSamePlaceholders) {
  for (std::size_t i = 0; i < kTextCount; ++i) {
    const auto key = static_cast<Text>(i);
    const std::string_view french = TextOf(Language::French, key);
    const std::string_view english = TextOf(Language::English, key);
    EXPECT_FALSE(french.empty()) << "key " << i;
    EXPECT_FALSE(english.empty()) << "key " << i;
    EXPECT_EQ(PlaceholderBits(french), PlaceholderBits(english)) << "key " << i << ": " << english;
  }
  EXPECT_TRUE(TextOf(Language::English, Text::Count).empty());
}

TEST(Texts, PlaceholdersAreCountedAndFilledInOnePass) {
  struct Case {
    const char* text;
    unsigned bits;
  };
  for (const Case& c : {Case{"", 0}, Case{"%", 0}, Case{"100%", 0}, Case{"%0 %a", 0}, Case{"%1", 1u << 1},
                        Case{"a %2 b %1 %1", (1u << 1) | (1u << 2)}, Case{"%9%", 1u << 9}})
    EXPECT_EQ(PlaceholderBits(c.text), c.bits) << c.text;

  EXPECT_EQ(FillPlaceholders("L'alias \"%1\" contient %2", {"a%2b", "x"}), "L'alias \"a%2b\" contient x");
  EXPECT_EQ(FillPlaceholders("%1 for %2 %3", {"2.0", "App", ""}), "2.0 for App ");
  EXPECT_EQ(FillPlaceholders("%2 then %1", {"one", "two"}), "two then one");
  EXPECT_EQ(FillPlaceholders("50% of %3", {"a"}), "50% of %3");  // no value: left as written
  EXPECT_EQ(FillPlaceholders("%1%1%", {"x"}), "xx%");
  const Texts english{Language::English};
  EXPECT_EQ(english(Text::AliasRefused, "%1", "%2"),
            "The alias \"%1\" contains %2, which is not allowed.\nAn alias cannot contain a bracket, an equals "
            "sign or a control character.");
}

TEST(Texts, LanguageFromWindowsThePackageAndTheCommandLine) {
  using C = LanguageChoice;
  constexpr Language fr = Language::French;
  constexpr Language en = Language::English;
  struct Case {
    bool windowsFrench;
    C author;
    C commandLine;
    Language expected;
  };
  const Case cases[] = {
      // A package of today says nothing: French on every Windows, as before.
      {true, C::French, C::Auto, fr},
      {false, C::French, C::Auto, fr},
      // The author leaves it to Windows.
      {true, C::Auto, C::Auto, fr},
      {false, C::Auto, C::Auto, en},
      // The author wants English.
      {true, C::English, C::Auto, en},
      {false, C::English, C::Auto, en},
      // The command line overrides both.
      {true, C::French, C::English, en},
      {false, C::English, C::French, fr},
      {false, C::Auto, C::French, fr},
      {true, C::Auto, C::English, en},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseLanguage(c.windowsFrench, c.author, c.commandLine), c.expected)
        << c.windowsFrench << " " << static_cast<int>(c.author) << " " << static_cast<int>(c.commandLine);
}

TEST(Texts, AnyFrenchRegionIsFrench) {
  using Ids = std::initializer_list<std::uint16_t>;
  for (const std::uint16_t id : Ids{0x040C, 0x080C, 0x0C0C, 0x100C, 0x140C, 0x180C, 0x000C})
    EXPECT_TRUE(IsFrenchLanguageId(id)) << std::hex << id;
  for (const std::uint16_t id : Ids{0x0409, 0x0809, 0x0407, 0x0C0A, 0x0000, 0x0413, 0x080D})
    EXPECT_FALSE(IsFrenchLanguageId(id)) << std::hex << id;
  EXPECT_EQ(JawsLanguageOf(Language::French), "fra");
  EXPECT_EQ(JawsLanguageOf(Language::English), "enu");
}

// Alt+letter for Next and Back is the letter each caption marks with "&", in both languages; no
// other shortcut takes Alt with that letter.
TEST(Texts, NextAndBackShortcutsFollowTheirCaptions) {
  const auto accessKey = [](std::string_view caption) {
    const std::size_t amp = caption.find('&');
    return amp == std::string_view::npos || amp + 1 >= caption.size()
               ? '\0'
               : static_cast<char>(std::toupper(static_cast<unsigned char>(caption[amp + 1])));
  };
  const auto letterOf = [](platform::Key key) {
    switch (key) {
      case platform::Key::A: return 'A';
      case platform::Key::B: return 'B';
      case platform::Key::N: return 'N';
      case platform::Key::P: return 'P';
      case platform::Key::S: return 'S';
      default: return '\0';
    }
  };
  for (const Language language : {Language::French, Language::English}) {
    const Texts texts{language};
    for (const auto& [command, caption] : {std::pair{platform::Command::Next, texts(Text::ButtonNext)},
                                           std::pair{platform::Command::Back, texts(Text::ButtonBack)}}) {
      int withAlt = 0;
      for (const platform::Shortcut& s : wizard::Shortcuts(language)) {
        if (s.modifiers != platform::modifiers::Alt || letterOf(s.key) == '\0') continue;
        if (letterOf(s.key) != accessKey(caption)) continue;
        ++withAlt;
        EXPECT_EQ(s.command, command) << caption;
      }
      EXPECT_EQ(withAlt, 1) << caption;
    }
  }
  EXPECT_EQ(TextOf(Language::French, Text::ButtonNext), "&Suivant");
  EXPECT_EQ(TextOf(Language::French, Text::ButtonBack), "&Précédent");
  EXPECT_EQ(TextOf(Language::English, Text::ButtonNext), "&Next");
  EXPECT_EQ(TextOf(Language::English, Text::ButtonBack), "&Back");
}

}  // namespace
}  // namespace velu::core
