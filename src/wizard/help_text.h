// The help texts shown on the viewer page: one section per page of the wizard, the licence and
// the maker notice, in the user's language (core/texts.h). UTF-8, lines ending in CR LF.
#pragma once

#include <string_view>

#include "core/texts.h"

namespace velu::wizard {

// The number of help sections; section 1 is the program's introduction.
inline constexpr int kHelpSections = 7;
// Section `number` (1 to kHelpSections), heading line included; empty for another number.
std::string_view HelpSection(const core::Texts& texts, int number);
// The end-user licence; "%1" stands for the program's name.
std::string_view LicenceText(const core::Texts& texts);
// Closes every help text: who makes the program.
std::string_view MakerNotice(const core::Texts& texts);

}  // namespace velu::wizard
