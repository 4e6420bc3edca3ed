// The viewer page: the help of the page in use, or the text of one package file read straight
// from the package. Back returns to the page in use.
#pragma once

#include <string>

#include "platform/platform.h"
#include "wizard/wizard.h"

namespace velu::wizard {

// The help text for a page in use: its section (wizard/navigation.h), with the licence (its "%1"
// the program's name) after the welcome page's; the maker notice closes it. Before any page was
// in use, the welcome page's.
std::string HelpFor(const core::Texts& texts, platform::Control pageInUse, const std::string& programName);
// Shows the help of the page in use.
void ShowHelp(Wizard& w);
// Shows package file `fileIndex`; when it cannot be read, says so and returns to the page in use.
void ShowFile(Wizard& w, int fileIndex);

}  // namespace velu::wizard
