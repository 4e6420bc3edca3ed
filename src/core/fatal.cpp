#include "core/fatal.h"

#include <algorithm>
#include <array>

namespace velu::core {

std::string FatalErrorMessage(int code) {
  const char* message = "Une erreur fatale est survenue !";
  switch (code) {
    case 0: message = "Impossible de créer la fenêtre principale !"; break;
    case 1: message = "Impossible de créer une fenêtre fille !"; break;
    case 2: message = "Impossible d'initialiser las liste du menu !"; break;
    case 4: message = "Impossible de créer le pop-up menu !"; break;
    case 5: message = "Impossible de créer l'icone de notification !"; break;
    case 6: message = "Impossible d'initialiser la liste des gadgets !"; break;
    case 7: message = "Impossible de créer le gadget !"; break;
    case 8: message = "Impossible d'initialiser la barre d'état !"; break;
    default: break;
  }
  return std::string(message) + "\r\nLe programme doit être arrêté ...";
}

void ShowFatalError(platform::Ui& ui, int code) {
  ui.ShowMessage("Erreur", FatalErrorMessage(code), platform::MessageButtons::Ok);
}

std::string LanguageDisplayName(std::string_view code) {
  if (code == "fra") return "Français";
  if (code == "enu") return "Américain";
  return std::string(code);
}

std::string LanguageCode(std::string_view displayName) {
  if (displayName == "Français") return "fra";
  if (displayName == "Américain") return "enu";
  return std::string(displayName);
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
  for (std::string_view c : kJawsLanguageCodes) joined += (joined.empty() ? "" : " ") + std::string(c);
  return joined;
}

bool IsJawsLanguageCode(std::string_view code) {
  return std::binary_search(kJawsLanguageCodes.begin(), kJawsLanguageCodes.end(), code);
}

}  // namespace velu::core
