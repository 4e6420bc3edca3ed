// The file page: the files of the chosen group that the chosen action processes for the chosen
// target (session::FilesListed), one row each, the row texts, the file context menu and the
// user's two per-file switches; leaving it forward writes the files and the aliases of the
// choices.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "wizard/wizard.h"

namespace velu::wizard {

// Heading, alias field state and the list, before the file page is shown.
void FillFilePage(Wizard& w);
// Rebuilds the list and selects the row of package file `keepFile` (row 0 when it is not listed,
// -1 included). The ticks the user left are kept per file while the action and the group stay
// the same; a file listed for the first time is ticked unless optional.
void FillFileList(Wizard& w, int keepFile);

// The text of the row of package file `entry`, for the chosen action and the user's switches.
std::string RowText(const Wizard& w, int entry);
// "premier" ("first") for 1, otherwise the number with its suffix ("2ème", "2nd", "11th").
std::string OrdinalText(const core::Texts& texts, std::int32_t n);

// The package file of the selected row (row 0 is selected when none is), or -1 when the list is
// empty or the row names no file.
int SelectedFileEntry(Wizard& w);

// The file context menu, built afresh: only on the file page with a file selected.
void ShowFileContextMenu(Wizard& w);
// Switches the user's refusal of the selected file (« Ne pas compiler », for ToggleCompile, or
// « Ne pas autoriser l'association avec le Default.JSS », for ToggleAssociation), where the menu
// offers it, and refills the list keeping that file selected. The package is not changed.
void ToggleRefusal(Wizard& w, platform::Command command);
// Checks every row; on the file page only.
void CheckAll(Wizard& w);

// Whether the file page may be left forwards: every alias of the alias field can be written into
// ConfigNames.Ini. Otherwise a box names the first alias refused and its character, and the
// focus goes back to the alias field. The copy action declares no alias and is never stopped.
bool AliasesAccepted(Wizard& w);
// The text of that box for `alias` and its forbidden character.
std::string AliasRefusedText(const core::Texts& texts, const std::string& alias, char character);

// Leaving the file page: forwards only once the aliases are accepted. Writes the rows as the
// choices' files (in the list's order, with their ticks and the user's switches) and the alias
// field as the aliases.
bool LeaveFilePage(Wizard& w, bool next);

}  // namespace velu::wizard
