// Fatal errors of the user interface, and the names of the JAWS language folders.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace velu::core {

// The message of a fatal error code, with the closing sentence on its own line.
std::string FatalErrorMessage(int code);
// Shows the fatal error box ("Erreur", one OK button). The caller then ends the program the
// common way (shut down, exit code 0).
void ShowFatalError(platform::Ui& ui, int code);

// "fra" -> "Français", "enu" -> "Américain", any other code as it is.
std::string LanguageDisplayName(std::string_view code);
// The inverse: "Français" -> "fra", "Américain" -> "enu", any other text as it is.
std::string LanguageCode(std::string_view displayName);

}  // namespace velu::core
