// Page switching and the contents of the pages other than the file list: welcome, action,
// target, group and the summary of the progress page; what the user chose there.
#pragma once

#include <string>
#include <vector>

#include "core/log.h"
#include "platform/platform.h"
#include "wizard/installer.h"

namespace velu::wizard {

// The only way a page becomes visible: clears the pending focus, shows `page` and the bottom
// buttons of `buttonSet`, gives `focusNow` the focus (None: leaves it), hides the other pages
// and buttons, resets the status text. A page with an explanation gives it as the description of
// the control its focus moves to.
void ShowPage(Installer& installer, platform::Control page, int buttonSet, platform::Control focusNow);

// Page switching as the log page reaches it (core::Log::ShowLogPage, ReportError).
class LogPages final : public core::Pages {
 public:
  explicit LogPages(Installer& installer) : installer_(installer) {}
  void ShowPage(platform::Control page, int buttonSet, platform::Control focusNow) override;
  void SetPageFocus(platform::Control control) override { installer_.focus.pageFocus = control; }

 private:
  Installer& installer_;
};

// Fills and shows the welcome page; the focus lands on the welcome text, then moves to the
// next button.
void EnterWelcomePage(Installer& installer);
void FillWelcomePage(Installer& installer);

// The actions offered; the removal only when some file of the package is merged into
// Default.Jss. The backup-then-install action is preselected.
void FillActionCombo(Installer& installer);

// The action texts of the action combo.
inline constexpr const char* kActionInstall = "Installer les fichiers";
inline constexpr const char* kActionInstallAfterBackup =
    "Installer les fichiers après la sauvegarde des anciens scrips";
inline constexpr const char* kActionCopy = "Copier les fichiers dans un dossier";
inline constexpr const char* kActionRemove = "Retirer l'association du Default.JSS";

// The action flags of an action text; 0 for any other text.
int ActionFlagsOf(const std::string& actionText);
// Sets the action flags from the action combo.
void ReadActionFlags(Installer& installer);
// The target page's prompt for the chosen action; for a copy with `preselectFolder`, the
// chosen-folder entry is selected.
void SetDestinationPrompt(Installer& installer, bool preselectFolder);
// Sets the selected installation, its language and its destination folder from the target page.
void ReadTarget(Installer& installer);

// The installations in the version combo (shared settings only while the shared folders check
// box is ticked), keeping the shown entry, else the running one on the first fill.
void FillVersionCombo(Installer& installer);
// Enables the folder or the language controls for the selected entry and fills the languages.
void RefreshLanguageAndFolder(Installer& installer);

// Fills the group combo with every script group and selects the one shown before, else the first
// whose name begins with the running JAWS version, else the first.
void FillGroupCombo(Installer& installer);
// The index of the script group selected in the group combo (made the selected group). When the
// combo and the group list disagree, the error is reported on the log page and 0 is returned.
// The group's aliases go into the alias field only when the group differs from the one whose
// aliases the field was last given, so that what the user typed there survives.
int SelectedGroup(Installer& installer);
// The aliases to declare in ConfigNames.Ini: the alias field as the user left it.
std::string AliasesToDeclare(Installer& installer);

// The summary at the top of the progress list (the list is emptied first).
void WriteSummary(Installer& installer);

// One row of the file list, in display order: the package file it names and its check mark.
struct FileRow {
  int entry = -1;  // index in the package's file list
  bool checked = false;
};
std::vector<FileRow> FileRowsInDisplayOrder(Installer& installer);

}  // namespace velu::wizard
