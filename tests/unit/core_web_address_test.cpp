#include "core/web_address.h"

#include <gtest/gtest.h>

namespace velu::core {
namespace {

TEST(SafeWebAddress, OnlyWebAndMailAddressesPass) {
  struct Case {
    const char* text;
    const char* opened;  // nullptr: refused
  } cases[] = {
      {"https://scripts.example.org/", "https://scripts.example.org/"},
      {"  HTTP://Example.org/a?b=c  ", "HTTP://Example.org/a?b=c"},
      {"mailto:elise.martin@example.org", "mailto:elise.martin@example.org"},
      {"www.example.org/velu", "https://www.example.org/velu"},
      {"https://", nullptr},
      {"file:///C:/Windows/System32/calc.exe", nullptr},
      {"C:\\Windows\\System32\\calc.exe", nullptr},
      {"\\\\server\\share\\setup.exe", nullptr},
      {"calc.exe", nullptr},
      {"javascript:alert(1)", nullptr},
      {"https://example.org/ calc.exe", nullptr},
      {"https://example.org/\tx", nullptr},
      {"", nullptr},
      {"https://example.org/caf\xC3\xA9", "https://example.org/caf\xC3\xA9"},
      // Characters that make an address show or read as another one.
      {"https://example.org/\xE2\x80\xAE" "exe.zip", nullptr},  // right-to-left override
      {"https://example.org/\xE2\x80\x8F" "a", nullptr},        // right-to-left mark
      {"https://example.org/\xE2\x81\xA7" "a", nullptr},        // right-to-left isolate
      {"https://example.org/\xD8\x9C" "a", nullptr},            // Arabic letter mark
      {"https://example.org/\xC2\x85" "a", nullptr},            // C1: next line
      {"https://example.org/\xC2\x9B" "a", nullptr},            // C1: control sequence introducer
      {"https://example.org/\xE2\x80\xA8" "a", nullptr},        // line separator
      {"https://example.org/\x7F" "a", nullptr},                // DEL
      {"https://example.org/\xE9", nullptr},                    // not UTF-8
  };
  // value_or puts a readable "(refused)" into the failure message instead of throwing when an
  // address that should open is refused.
  for (const Case& c : cases) {
    const std::optional<std::string> opened = SafeWebAddress(c.text);
    if (c.opened == nullptr) {
      EXPECT_FALSE(opened.has_value()) << c.text;
    } else {
      EXPECT_EQ(opened.value_or("(refused)"), c.opened) << c.text;
    }
  }
}

}  // namespace
}  // namespace velu::core
