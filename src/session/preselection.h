// The rules by which the wizard preselects each choice, as functions: the wizard's pages call
// them, and so does a run without a window for every choice its options leave open, so that both
// make the same Choices from the same state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "jaws/installation.h"
#include "jaws/restart.h"
#include "package/package.h"
#include "session/choices.h"

namespace velu::session {

struct Session;

// The actions the package offers, in the action combo's order: the removal only when some file
// of the package (any group, protected or not) is merged into Default.Jss.
std::vector<ActionRow> OfferedActions(const package::Package& package);
inline constexpr Action kPreselectedAction = Action::InstallAfterBackup;

// The installation preselected among those listed (shared settings only `withShared`): the JAWS
// that runs (the last such entry listed), else the first listed; -1 when none is listed.
int PreselectedInstallation(const std::vector<jaws::JawsInstallation>& installations, bool withShared);
// The language folders of an installation, lower-cased, in their order.
std::vector<std::string> LanguageCodes(const jaws::JawsInstallation& installation);
// The language preselected: `wanted` when the installation has it, else French ("fra"), else its
// first language; "" when it has none. The wizard and a run without a window want the folder of
// the wizard's own language (core::JawsLanguageOf: "fra" for French, "enu" for English).
std::string PreselectedLanguage(const jaws::JawsInstallation& installation, std::string_view wanted = "fra");
// The target preselected for `action`: for a copy, the chosen-folder entry with the folder the
// program was started from; otherwise the preselected installation in its preselected language.
Target PreselectedTarget(const Session& session, Action action);

// The group preselected for a JAWS version (the running one's in the wizard): the first whose
// name begins with it (the first of all for ""), else the first.
int PreselectedGroup(const package::Package& package, std::string_view jawsVersion);

// The files `action` processes in `group` for `target`, in the file page's order: exactly those
// written for the target (package::FilesForTarget; protected ones once the package is unlocked),
// only the merge files for the removal, sorted by destination and name (ASCII letters compared
// without case). As indexes into the package's file list.
std::vector<int> FilesListed(const Session& session, Action action, const Target& target, int group);
// Those files as the page first shows them: ticked unless optional, the two refusals off (unless
// the package's record carries them).
std::vector<FileChoice> PreselectedFiles(const Session& session, Action action, const Target& target, int group);
// One file's choice as first shown.
FileChoice PreselectedFile(const package::Package& package, int entry);

// The group's own aliases.
std::string PreselectedAliases(const package::Package& package, int group);
// The package's default for the end of a run: ask whether to restart a running JAWS when the
// package says so (RestartJawsDefault), else nothing.
jaws::RestartChoice PreselectedRestart(const package::Package& package);

// Every choice as preselected for `action`.
Choices Preselect(const Session& session, Action action);

}  // namespace velu::session
