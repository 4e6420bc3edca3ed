#include "wizard/help_text.h"

#include <array>

namespace velu::wizard {

namespace {

using core::Text;

// Each section but the first begins with a blank and its heading line.
constexpr std::array<Text, kHelpSections> kSections = {
    Text::HelpWelcome,  // the welcome page, followed there by the licence
    Text::HelpDescription,  // shown by no page
    Text::HelpAction, Text::HelpTarget, Text::HelpGroup, Text::HelpFiles, Text::HelpProgress,
};

}  // namespace

std::string_view HelpSection(const core::Texts& texts, int number) {
  if (number < 1 || number > kHelpSections) return {};
  return texts(kSections[static_cast<std::size_t>(number - 1)]);
}

std::string_view LicenceText(const core::Texts& texts) { return texts(Text::LicenceText); }

std::string_view MakerNotice(const core::Texts& texts) { return texts(Text::MakerNotice); }

}  // namespace velu::wizard
