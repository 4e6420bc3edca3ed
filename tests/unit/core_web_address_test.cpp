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
  };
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
