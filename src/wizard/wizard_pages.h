// Page switching and the contents of the pages other than the file list: welcome, action,
// target, group and the progress page (its summary, and the outcome of the operations); the
// choices the action, target and group pages write as the user leaves them.
#pragma once

#include <string>

#include "core/log.h"
#include "platform/platform.h"
#include "session/outcome.h"
#include "wizard/wizard.h"

namespace velu::wizard {

// The only way a page becomes visible: clears the pending focus, shows `page` and the bottom
// buttons of `buttonSet`, gives `focusNow` the focus (None: leaves it), hides the other pages
// and buttons, resets the status text. A page with an explanation gives it as the description of
// the control its focus moves to.
void ShowPage(Wizard& w, platform::Control page, int buttonSet, platform::Control focusNow);

// Page switching as the log page reaches it (core::Log::ShowLogPage, ReportError).
class LogPages final : public core::Pages {
 public:
  explicit LogPages(Wizard& w) : wizard_(w) {}
  void ShowPage(platform::Control page, int buttonSet, platform::Control focusNow) override;
  void SetPageFocus(platform::Control control) override { wizard_.focus.pageFocus = control; }

 private:
  Wizard& wizard_;
};

// Every fixed caption of the window in the user's language (labels, buttons with their access
// keys, the file list's column, the log's screen-reader name): once the window is built, and
// again once the package has set the language for good.
void SetControlTexts(platform::Ui& ui, const core::Texts& texts);

// The welcome text, the fields and the site buttons.
void FillWelcomePage(Wizard& w);

// The actions the package offers (session::OfferedActions), each row carrying its action, the
// preselected one selected; the restart check box as the package wants it.
void FillActionCombo(Wizard& w);
// Leaving the action page: the action and the restart choice.
void ReadActionPage(Wizard& w);
// The target page's prompt for the chosen action; for a copy with `preselectFolder`, the
// chosen-folder entry is selected.
void SetDestinationPrompt(Wizard& w, bool preselectFolder);
// Leaving the target page: the installation, its language, or the folder typed.
void ReadTarget(Wizard& w);

// The installations in the version combo (shared settings only while the shared folders check
// box is ticked), keeping the shown entry, else the preselected one on the first fill.
void FillVersionCombo(Wizard& w);
// Enables the folder or the language controls for the selected entry and fills the languages,
// keeping the language shown when the entry has it (session::PreselectedLanguage).
void RefreshLanguageAndFolder(Wizard& w);

// Fills the group combo with every script group and selects the one shown before, else the one
// preselected for the running JAWS (session::PreselectedGroup).
void FillGroupCombo(Wizard& w);
// The index of the script group selected in the group combo. When the combo and the group list
// disagree, the error is reported on the log page and 0 is returned. The group's aliases go into
// the alias field only when the group differs from the one whose aliases the field was last
// given, so that what the user typed there survives.
int SelectedGroup(Wizard& w);

// The summary at the top of the progress list (the list is emptied first).
void WriteSummary(Wizard& w);

// The action button: the operations run on the choices, once per program run; then the outcome.
void RunOperations(Wizard& w);
// The wizard once the operations ran: only « Fermer » (the cancel button) usable besides the
// help, the focus on it, or on the progress list when something failed, and the message that
// tells the outcome, which gives the focus straight back there when it closes.
void ShowOutcome(Wizard& w, const session::Outcome& outcome);

}  // namespace velu::wizard
