// e2e_pages: the real wizard window (the Windows backend) filled with sample contents, showing
// one page at a time with the bottom buttons the wizard gives it, so that the layout of every
// page can be checked and photographed before the wizard walks them. Alt+S (or Enter) shows the
// next page, Alt+P the previous one; the title names the page shown ("Page 3 TargetPage").
// Ends with the close box.
#include <string>
#include <vector>

#include "platform/win32/win32_ui.h"
#include "wizard/dispatch.h"
#include "wizard/wizard_pages.h"

namespace {

using velu::platform::Command;
using velu::platform::Control;
using velu::platform::EventKind;

// One step of the walk: the page control to show, the name put in the title, the bottom buttons
// visible on that page, and the control that takes focus.
struct Page {
  Control page;
  const char* name;
  std::vector<Control> buttons;
  Control focus;
};

// The vector is built once, on the first call, so Show and the main loop index the same list. Its
// order is the order in which Next and Back step through the pages, and the main loop's upper
// bound is its size.
const std::vector<Page>& Pages() {
  static const std::vector<Page> pages = {
      {Control::WelcomePage, "WelcomePage", {Control::NextButton, Control::HelpButton, Control::CancelButton}, Control::NextButton},
      {Control::ActionPage, "ActionPage", {Control::NextButton, Control::HelpButton, Control::BackButton, Control::CancelButton}, Control::ActionCombo},
      {Control::TargetPage, "TargetPage", {Control::NextButton, Control::HelpButton, Control::BackButton, Control::CancelButton}, Control::VersionCombo},
      {Control::GroupPage, "GroupPage", {Control::NextButton, Control::HelpButton, Control::BackButton, Control::CancelButton}, Control::GroupCombo},
      {Control::FilePage, "FilePage", {Control::NextButton, Control::HelpButton, Control::BackButton, Control::CancelButton}, Control::FileList},
      {Control::ProgressPage, "ProgressPage", {Control::ActionButton, Control::HelpButton, Control::BackButton, Control::CancelButton}, Control::ProgressList},
      {Control::ViewerPage, "ViewerPage", {Control::BackButton}, Control::ViewerText},
      {Control::LogPage, "LogPage", {Control::BackButton}, Control::LogList},
  };
  return pages;
}

// Gives every page sample contents, so that each layout is seen with text, selections and check
// marks rather than empty. It is called once, before the window is shown.
void Fill(velu::win32::Win32Ui& ui) {
  ui.SetText(Control::WelcomeText,
             "Bienvenue dans l'assistant d'installation de scripts pour la revue d'écran JAWS !\n"
             "Cet assistant va vous guider durant l'installation des scripts, version 1.2, de "
             "Élise Martin, permétant l'amélioration de l'accéssibilité de l'application "
             "Bloc-notes version 11. Recommandé pour Jaws 2024 avec Windows 11.\n"
             "Commentaires : Lecture de la position du curseur (Insert+Ctrl+L).\n"
             "Annonce de la fin du document.");
  ui.SetText(Control::ScriptField, "1.2 pour Bloc-notes 11");
  ui.SetText(Control::AuthorField, "Élise Martin");
  ui.SetText(Control::ContactField, "elise.martin@example.org");
  ui.SetText(Control::RecommendationField, " pour Jaws 2024 avec Windows 11");
  for (const char* action : {"Installer les fichiers",
                             "Installer les fichiers après la sauvegarde des anciens scrips",
                             "Copier les fichiers dans un dossier", "Retirer l'association du Default.JSS"}) {
    ui.AddRow(Control::ActionCombo, action, 0);
  }
  // Index 1 selects the second action rather than the first.
  ui.SelectRow(Control::ActionCombo, 1);
  ui.SetChecked(Control::RestartCheckBox, true);
  ui.SetText(Control::DestinationPrompt, "Sélectionner la version de Jaws pour l'installation :");
  for (const char* version : {"Jaws 2024 (en cours d'utilisation)", "Mes paramètres de jaws 2020",
                              "Choix d'un dossier"}) {
    ui.AddRow(Control::VersionCombo, version, 0);
  }
  ui.SelectRow(Control::VersionCombo, 0);
  for (const char* language : {"Français", "English", "Deutsch"}) ui.AddRow(Control::LanguageCombo, language, 0);
  ui.SelectRow(Control::LanguageCombo, 0);
  ui.SetText(Control::FolderField, "C:\\Users\\Élise\\Téléchargements\\");
  for (const char* group : {"Jaws 2024", "Jaws 2020"}) ui.AddRow(Control::GroupCombo, group, 0);
  ui.SelectRow(Control::GroupCombo, 0);
  ui.SetText(Control::FileListHeading, "Groupe de fichiers scripts, de Jaws 2024, à installer");
  // The running index is passed both as AddRow's third argument and as the row number for
  // SetRowChecked. The test index != 0 leaves row 0 unchecked and checks rows 1 to 4, so both
  // states appear.
  int index = 0;
  for (const char* row : {"Notepad.jkm, optionnel",
                          "Notepad.jsm",
                          "Notepad.jss, A compiler en premier",
                          "Notepad.velumerge.jss, Autoriser l'association avec le Default.JSS et compiler en premier",
                          "NotepadDev.jss, A compiler en 2ème"}) {
    ui.AddRow(Control::FileList, row, index);
    ui.SetRowChecked(Control::FileList, index, index != 0);
    ++index;
  }
  ui.SelectRow(Control::FileList, 0);
  ui.SetText(Control::AliasField, "notepad;bloc-notes");
  for (const char* line : {"*** Résumé des opérations", "* Action : Installer les fichiers après la sauvegarde des anciens scrips",
                           "* Dossier : C:\\Users\\Élise\\AppData\\Roaming\\Freedom Scientific\\JAWS\\2024\\Settings\\fra\\",
                           "- Notepad.jss", "- Notepad.jsm", ""}) {
    ui.AppendLine(Control::ProgressList, line);
  }
  ui.SetText(Control::ActionButton, "Installer");
  ui.SetText(Control::ViewerCaption, "Source");
  ui.SetText(Control::ViewerNameField, "Aide logicielle");
  ui.SetWordWrap(Control::ViewerText, true);
  ui.AppendLine(Control::ViewerText,
                "Ce programme installe des scripts pour JAWS sur votre ordinateur. Ses choix sont "
                "automatisés pour vous demander le moins possible; beaucoup de réglages peuvent "
                "pourtant être changés, page après page, avec Tab et les flèches.");
  // Forty rows of long text give the log list more content than it can show at once.
  for (int i = 0; i < 40; ++i) {
    ui.AppendLine(Control::LogList, "Ligne " + std::to_string(i) + " du journal technique, assez longue pour défiler vers la droite dans la liste");
  }
}

// Shows page `at` alone. It first hides and disables every page, then makes each of the five
// bottom buttons visible and enabled only if the page's list names it. Finally it shows the chosen
// page, focuses its control and retitles the window. `at` must be below Pages().size(), which the
// caller checks.
void Show(velu::win32::Win32Ui& ui, std::size_t at) {
  const Page& shown = Pages()[at];
  for (const Page& page : Pages()) {
    // Hiding and disabling every page first means the previously shown page never stays visible or
    // reachable under the new one.
    ui.SetVisible(page.page, false);
    ui.SetEnabled(page.page, false);
  }
  for (Control button : {Control::ActionButton, Control::NextButton, Control::HelpButton,
                         Control::BackButton, Control::CancelButton}) {
    bool on = false;
    // A linear membership test: a button is on only if it appears in the shown page's list.
    for (Control c : shown.buttons) on = on || c == button;
    ui.SetVisible(button, on);
    ui.SetEnabled(button, on);
  }
  ui.SetVisible(shown.page, true);
  ui.SetEnabled(shown.page, true);
  ui.SetStatusText("VeLu");
  ui.Focus(shown.focus);
  // The title is 1-based, so at == 2 gives "Page 3 TargetPage".
  ui.SetTitle("Page " + std::to_string(at + 1) + " " + shown.name);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  velu::win32::Win32Ui ui;
  const velu::core::Texts texts;  // the wizard's French
  // The program exits with 1, before any window is shown, if BuildMainWindow returns a true value
  // or if BuildShortcutsAndMenu returns false. The shortcuts are built from the wizard's own table
  // for the texts' language.
  if (ui.BuildMainWindow() || !ui.BuildShortcutsAndMenu(velu::wizard::Shortcuts(texts.language))) return 1;
  ui.SetWordWrap(Control::ViewerText, true);
  // The wizard's control texts are set before Fill, so Fill's sample values replace them on any
  // control both touch, such as ActionButton.
  velu::wizard::SetControlTexts(ui, texts);
  Fill(ui);
  ui.ShowMainWindow();
  std::size_t at = 0;
  Show(ui, at);
  for (;;) {
    const velu::platform::Event event = ui.WaitEvent(std::nullopt);
    if (event.kind == EventKind::Close) break;
    if (event.kind != EventKind::CommandEvent) continue;
    // Only Next and Back commands are acted on, and both are bounded. A Next on the last page or a
    // Back on the first does nothing, so `at` stays within the vector.
    if (event.command == Command::Next && at + 1 < Pages().size()) Show(ui, ++at);
    if (event.command == Command::Back && at > 0) Show(ui, --at);
  }
  // Reached only after a Close event.
  ui.Shutdown();
  return 0;
}
