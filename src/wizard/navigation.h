// Which page is shown and where the focus goes: the page entries with their bottom buttons,
// Next and Back, and the return from the help, viewer and log pages to the page in use.
#pragma once

#include "wizard/installer.h"

namespace velu::wizard {

// Page entries. Each fills its page, shows it with its buttons, focuses the control the screen
// reader should read first and names the control to work with (page focus, pending focus).
void EnterActionPage(Installer& installer);
void EnterTargetPage(Installer& installer, bool preselectFolder);
void EnterGroupPage(Installer& installer);
void EnterFilePage(Installer& installer);
// Before the operations: the action button's caption, the summary and the warning about merge
// files that extend a function sensitive to security. After them: the cancel button only.
void EnterProgressPage(Installer& installer);

void GoNext(Installer& installer);
void GoBack(Installer& installer);
// Back from the help, viewer and log pages: the page in use again, with the program's title.
void ReturnToPageInUse(Installer& installer);
// The log page with only the back button.
void ShowLog(Installer& installer);

// Lists, in the progress list, the checked merge files of the selected group that extend
// KeyPressedEvent, and warns once when there are any.
void ScanSensitiveFunctions(Installer& installer);

}  // namespace velu::wizard
