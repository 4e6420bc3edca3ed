// Fatal errors of the user interface, and the names of the JAWS language folders.
#pragma once

#include <string>
#include <string_view>

#include "core/texts.h"
#include "platform/platform.h"

namespace velu::core {

// The message of a fatal error code, with the closing sentence on its own line.
std::string FatalErrorMessage(const Texts& texts, int code);
// Shows the fatal error box ("Erreur", one OK button). The caller then ends the program the
// common way (shut down, exit code 0).
void ShowFatalError(platform::Ui& ui, const Texts& texts, int code);

// "fra" -> "Français" ("French"), "enu" -> "Américain" ("American English"), any other code as it
// is. Only shown: the code, never the name, says which language a row is.
std::string LanguageDisplayName(const Texts& texts, std::string_view code);

// The three-letter codes JAWS names its language folders with (Windows' language
// abbreviations, lower case: "enu", "fra", "deu", "esn", ...), in alphabetical order.
std::string JawsLanguageCodes();  // the codes, separated by blanks
// True when `code` (lower case) is one of them.
bool IsJawsLanguageCode(std::string_view code);

}  // namespace velu::core
