#include "wizard/viewer.h"

#include <algorithm>

#include "core/text.h"
#include "package/extraction.h"
#include "wizard/help_text.h"
#include "wizard/navigation.h"
#include "wizard/wizard_pages.h"

namespace velu::wizard {

using platform::Control;

namespace {

// The viewer page with only the back button, its text focused and read from the top. No label
// comes before the text (the name field does), so a screen reader hears `textName` as its name.
void ShowViewer(Installer& installer, const std::string& caption, const std::string& name,
                const std::string& textName, const std::string& text) {
  platform::Ui& ui = installer.sys.ui;
  ui.SetText(Control::ViewerCaption, caption);
  ui.SetText(Control::ViewerNameField, name);
  ui.SetText(Control::ViewerText, text);
  ui.SetAccessibleName(Control::ViewerText, textName);
  ui.MoveCaretToStart(Control::ViewerText);
  ShowPage(installer, Control::ViewerPage, button_sets::BackOnly, Control::ViewerText);
  installer.focus.pageFocus = Control::ViewerText;
}

}  // namespace

std::string HelpFor(Control pageInUse, const std::string& programName) {
  std::string help;
  switch (pageInUse) {
    case Control::ActionPage:
      help = HelpSection(3);
      break;
    case Control::TargetPage:
      help = HelpSection(4);
      break;
    case Control::GroupPage:
      help = HelpSection(5);
      break;
    case Control::FilePage:
      help = HelpSection(6);
      break;
    case Control::ProgressPage:
      help = HelpSection(7);
      break;
    default:  // the welcome page, and before any page was in use
      help = std::string(HelpSection(1)) + text::ReplaceAll(LicenceText(), "%1", programName);
      break;
  }
  help += MakerNotice();
  return help;
}

void ShowHelp(Installer& installer) {
  installer.sys.ui.SetTitle("VeLu - Aide ");
  ShowViewer(installer, "Source", "Aide logicielle", "Aide", HelpFor(installer.memPageInUse, "VeLu"));
}

void ShowFile(Installer& installer, int fileIndex) {
  platform::Ui& ui = installer.sys.ui;
  package::Package& package = installer.package;
  ui.SetText(Control::ViewerText, "");
  if (fileIndex >= 0 && static_cast<std::size_t>(fileIndex) < package.files.size()) {
    const package::FileEntry& file = package.files[static_cast<std::size_t>(fileIndex)];
    ui.SetTitle("VeLu - Visualisation de fichier");
    if (const auto bytes = package::FileBytes(package, installer.sys.files, installer.log, file)) {
      // The file's Windows-1252 text, up to its first zero byte (a compiled script shows its
      // readable head only).
      const std::string head(bytes->begin(), std::find(bytes->begin(), bytes->end(), std::uint8_t{0}));
      ShowViewer(installer, "Fichier interne :", file.name, file.name, text::Cp1252ToUtf8(head));
      return;
    }
  }
  ui.ShowMessage("Erreur", "Impossible d'accéder au fichier !", platform::MessageButtons::Ok);
  ReturnToPageInUse(installer);
}

}  // namespace velu::wizard
