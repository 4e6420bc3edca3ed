// Writing the package files of the chosen script group: into the chosen JAWS settings
// (installation, with an optional backup of the files replaced) or into a fresh folder tree of
// the user's choice (copy). Both walk the files of the choices in order and report every file in
// the progress list.
#pragma once

#include "session/choices.h"
#include "session/session.h"

namespace velu::operations {

// Installs each ticked file of the group at its destination. With `backup`, a file about to be
// replaced is first copied under "Bak\" + script name + "\" (by the rule of merge::SaveBackup,
// shared with the backups of Default.Jss and ConfigNames.Ini); a file whose backup fails is left
// untouched and counts as a failure. True when every ticked file was written.
bool InstallFiles(session::Session& session, const session::Choices& choices, bool backup);

// Copies each ticked file of the group below the copy folder
// (application name + " Scripts " + script version + "Jaws " + group name), in mirror paths; a
// language's files in a sub-folder named by its code. True when every ticked file was written.
bool CopyFilesToFolder(session::Session& session, const session::Choices& choices);

}  // namespace velu::operations
