// The viewer page: the help of the page in use, or the text of one package file read straight
// from the package. Back returns to the page in use.
#pragma once

#include <string>

#include "wizard/installer.h"

namespace velu::wizard {

// The help text for a page in use: section 1 and the licence (with `programName` for "%1") for
// the welcome page, the page's own section otherwise; the maker notice closes it.
std::string HelpFor(platform::Control pageInUse, const std::string& programName);
// Shows the help of the page in use.
void ShowHelp(Installer& installer);
// Shows package file `fileIndex`; when it cannot be read, says so and returns to the page in use.
void ShowFile(Installer& installer, int fileIndex);

}  // namespace velu::wizard
