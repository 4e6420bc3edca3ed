// The action button: the chosen action carried out as a chain of steps, the outcome told in one
// message box, and the wizard left with "Fermer" as its only way on.
#pragma once

#include "jaws/compile.h"
#include "merge/aliases.h"
#include "merge/default_jss.h"
#include "wizard/installer.h"

namespace velu::operations {

// Runs the action of `installer.actionFlags` once; a failed step ends its chain, what succeeded
// stays done. Sets `operationsDone`.
void RunOperations(wizard::Installer& installer);

// The jobs the lower layers take, filled from the user's choices (the selected group's rows of
// the file list in display order, the selected installation, the alias field's text).
std::vector<jaws::CompileRow> CompileRows(wizard::Installer& installer);
merge::DefaultJssJob DefaultJssJobFor(wizard::Installer& installer);
merge::AliasJob AliasJobFor(wizard::Installer& installer);

// The steps after the installation, each true on success.
bool UpdateDefaultJss(wizard::Installer& installer, bool removeOnly);
bool CompileScripts(wizard::Installer& installer, bool removing);
bool UpdateAliases(wizard::Installer& installer, bool removeOnly);
bool FinishWithJaws(wizard::Installer& installer);

}  // namespace velu::operations
