// Page switching and the contents of the first pages: welcome, action combo, version and
// language combos.
#pragma once

#include "core/log.h"
#include "platform/platform.h"
#include "wizard/installer.h"

namespace velu::wizard {

// The only way a page becomes visible: clears the pending focus, hides every page, shows the
// bottom buttons of `buttonSet`, shows `page`, resets the status text.
void ShowPage(Installer& installer, platform::Control page, int buttonSet);

// Page switching as the log page reaches it (core::Log::ShowLogPage, ReportError).
class LogPages final : public core::Pages {
 public:
  explicit LogPages(Installer& installer) : installer_(installer) {}
  void ShowPage(platform::Control page, int buttonSet) override;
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

// The installations in the version combo (shared settings only while the shared folders check
// box is ticked), keeping the shown entry, else the running one on the first fill.
void FillVersionCombo(Installer& installer);
// Enables the folder or the language controls for the selected entry and fills the languages.
void RefreshLanguageAndFolder(Installer& installer);

}  // namespace velu::wizard
