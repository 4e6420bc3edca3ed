/*
 * Turns a fatal user-interface error code into a localized message and shows it in an OK box. It
 * also keeps the JAWS language folder codes and answers lookups over them. The message text comes
 * from Texts. The code array must stay sorted, because IsJawsLanguageCode searches it by halves.
 */
#include "core/fatal.h"

#include <algorithm>
#include <array>

namespace velu::core {

std::string FatalErrorMessage(const Texts& texts, int code) {
  // Code 3 has no case, so it falls to the generic message, as does any code outside 0 to 8, such
  // as 42 or -1.
  Text message = Text::FatalOther;
  switch (code) {
    case 0: message = Text::FatalMainWindow; break;
    case 1: message = Text::FatalChildWindow; break;
    case 2: message = Text::FatalMenuList; break;
    case 4: message = Text::FatalPopupMenu; break;
    case 5: message = Text::FatalNotifyIcon; break;
    case 6: message = Text::FatalControlList; break;
    case 7: message = Text::FatalControl; break;
    case 8: message = Text::FatalStatusBar; break;
    default: break;
  }
  // No separator is added here, so any line break before the closing sentence has to be part of
  // the texts.
  return std::string(texts(message)) + std::string(texts(Text::FatalSuffix));
}

void ShowFatalError(platform::Ui& ui, const Texts& texts, int code) {
  ui.ShowMessage(std::string(texts(Text::TitleError)), FatalErrorMessage(texts, code), platform::MessageButtons::Ok);
}

std::string LanguageDisplayName(const Texts& texts, std::string_view code) {
  if (code == "fra") return std::string(texts(Text::LanguageFrench));
  if (code == "enu") return std::string(texts(Text::LanguageAmerican));
  // The comparison is exact, so "FRA" is not matched and comes back as "FRA".
  return std::string(code);
}

namespace {

// Windows' three-letter language abbreviations, which JAWS takes for its settings folders, and
// "pol", which some JAWS releases use for Polish beside Windows' "plk". Sorted.
constexpr std::array<std::string_view, 113> kJawsLanguageCodes = {
    "afk", "ara", "arb", "are", "arg", "arh", "ari", "arj", "ark", "arl", "arm", "aro", "arq",
    "ars", "art", "aru", "ary", "bel", "bgr", "cat", "chs", "cht", "csy", "cym", "dan", "dea",
    "dec", "del", "des", "deu", "ell", "ena", "enb", "enc", "eng", "eni", "enj", "enl", "enn",
    "ens", "ent", "enu", "enw", "enz", "esa", "esb", "esc", "esd", "ese", "esf", "esg", "esh",
    "esi", "esl", "esm", "esn", "eso", "esp", "esr", "ess", "esu", "esv", "esy", "esz", "eti",
    "euq", "fin", "fos", "fra", "frb", "frc", "frl", "frm", "frs", "glc", "heb", "hin", "hrv",
    "hun", "ind", "isl", "ita", "its", "jpn", "kor", "lth", "lvi", "msl", "nlb", "nld", "non",
    "nor", "plk", "pol", "ptb", "ptg", "rom", "rus", "sky", "slv", "sqi", "srb", "srl", "sve",
    "svf", "tha", "trk", "ukr", "urd", "vit", "zhh", "zhi", "zhm",
};

}  // namespace

std::string JawsLanguageCodes() {
  std::string joined;
  // The first code gets no leading blank, giving "afk ara arb ..."; the 113 codes are joined by
  // 112 blanks.
  for (std::string_view c : kJawsLanguageCodes) joined += (joined.empty() ? "" : " ") + std::string(c);
  return joined;
}

bool IsJawsLanguageCode(std::string_view code) {
  // The search relies on the array's order, so an entry added out of order may never be found. It
  // is case-sensitive: "fra" is found and "FRA" is not.
  return std::binary_search(kJawsLanguageCodes.begin(), kJawsLanguageCodes.end(), code);
}

}  // namespace velu::core
