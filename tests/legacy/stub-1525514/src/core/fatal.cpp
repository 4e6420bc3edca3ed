/*
 * Turns fatal user-interface error codes into French messages and shows them in a box with one OK
 * button. It also converts between the language folder codes and their display names, in both
 * directions.
 */
#include "core/fatal.h"

namespace velu::core {

std::string FatalErrorMessage(int code) {
  const char* message = "Une erreur fatale est survenue !";
  // Any code without a case, such as 3, 9 or a negative code, keeps the generic first sentence.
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
  // The "\r\n" puts the closing sentence on a line of its own under whichever first sentence was
  // chosen.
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

}  // namespace velu::core
