// The file page: the files of the selected group that the chosen action processes for the chosen
// target (package::FilesForTarget), one checked row each, the row texts, the file context menu
// and the user's two per-file switches.
#pragma once

#include <cstdint>
#include <string>

#include "package/language_files.h"
#include "wizard/installer.h"

namespace velu::wizard {

// Where the chosen action writes, for the language rule: a copy, the language folder of the
// selected installation, or a plain folder (the chosen folder, or settings without a language).
package::FileTarget FileTargetOf(Installer& installer);

// Heading, alias field state and the list, before the file page is shown.
void FillFilePage(Installer& installer);
// Rebuilds the list and selects the row of package file `keepFile` (row 0 when it is not listed,
// -1 included). The marks the user left are kept per file while the action and the group stay
// the same; a file listed for the first time gets its default (checked unless optional).
void FillFileList(Installer& installer, int keepFile);

// The text of the row of package file `entry`, for the chosen action.
std::string RowText(const Installer& installer, int entry);
// "premier" for 1, otherwise the number followed by "ème".
std::string OrdinalText(std::int32_t n);

// The package file of the selected row (row 0 is selected when none is), or -1 when the list is
// empty or the row names no file.
int SelectedFileEntry(Installer& installer);

// The file context menu, built afresh: only on the file page with a file selected.
void ShowFileContextMenu(Installer& installer);
// Switches the user's refusal bit (file_flags::CompileRefused or AssociationRefused) of the
// selected file, where the menu offers it, and refills the list keeping that file selected.
void ToggleFileFlag(Installer& installer, std::int32_t refusalFlag);
// Checks every row; on the file page only.
void CheckAll(Installer& installer);

// Whether the file page may be left forwards: every alias of the alias field can be written into
// ConfigNames.Ini. Otherwise a box names the first alias refused and its character, and the
// focus goes back to the alias field. The copy action declares no alias and is never stopped.
bool AliasesAccepted(Installer& installer);
// The text of that box for `alias` and its forbidden character.
std::string AliasRefusedText(const std::string& alias, char character);

}  // namespace velu::wizard
