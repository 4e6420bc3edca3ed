// Writing the package files of the selected script group: into the chosen JAWS settings
// (installation, with an optional backup of the files replaced) or into a fresh folder tree of
// the user's choice (copy). Both walk the file list in display order and report every file in
// the progress list.
#pragma once

#include "wizard/installer.h"

namespace velu::operations {

// Installs each checked file of the group at its destination. With `backup`, a file about to be
// replaced is first copied under "Bak\" + script name + "\" (by the rule of merge::SaveBackup,
// shared with the backups of Default.Jss and ConfigNames.Ini); a file whose backup fails is left
// untouched and counts as a failure. True when every checked file was written.
bool InstallFiles(wizard::Installer& installer, bool backup);

// Copies each checked file of the group below the copy folder
// (application name + " Scripts " + script version + "Jaws " + group name), in mirror paths; a
// language's files in a sub-folder named by its code. True when every checked file was written.
bool CopyFilesToFolder(wizard::Installer& installer);

}  // namespace velu::operations
