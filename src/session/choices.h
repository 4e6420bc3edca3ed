// What the user chose, as a plain value: the wizard's pages write it as the user leaves them, a
// run without a window builds it from its options and the preselection rules (preselection.h),
// and the operations read it (const) and return an Outcome (outcome.h).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/texts.h"
#include "jaws/installation.h"
#include "jaws/restart.h"
#include "package/language_files.h"

namespace velu::session {

struct Session;

enum class Action { None, Install, InstallAfterBackup, CopyToFolder, RemoveAssociation };

// One action as the user meets it: its text in the action combo (and the summary), the target
// page's prompt, the action button's caption. The combo is filled from this table and its rows
// carry the action: a text is never read back.
struct ActionRow {
  core::Text text;
  Action action;
  core::Text destinationPrompt;
  core::Text buttonCaption;
};
inline constexpr std::array<ActionRow, 4> kActions = {{
    {core::Text::ActionInstall, Action::Install, core::Text::DestinationPromptInstall, core::Text::ActionButtonInstall},
    {core::Text::ActionInstallAfterBackup, Action::InstallAfterBackup, core::Text::DestinationPromptInstall,
     core::Text::ActionButtonInstall},
    {core::Text::ActionCopy, Action::CopyToFolder, core::Text::DestinationPromptCopy, core::Text::ActionButtonCopy},
    {core::Text::ActionRemove, Action::RemoveAssociation, core::Text::DestinationPromptRemove,
     core::Text::ActionButtonRemove},
}};
// The row of `action`, or nullptr for Action::None.
const ActionRow* ActionRowOf(Action action);
inline bool IsInstall(Action action) { return action == Action::Install || action == Action::InstallAfterBackup; }

// Where the files go: an installation's settings of one language, or the folder of the
// chosen-folder entry.
struct Target {
  int installation = -1;  // index in Session::installations; -1 when none is chosen
  std::string language;   // code of the language folder ("fra"); "" for none or the chosen folder
  std::string folder;     // for the chosen-folder entry: the folder typed or browsed
  bool operator==(const Target&) const = default;
};

// One file the action processes: a row of the file page.
struct FileChoice {
  int entry = -1;  // index in the package's file list
  bool ticked = false;
  bool compileRefused = false;      // « Ne pas compiler »
  bool associationRefused = false;  // « Ne pas autoriser l'association avec le Default.JSS »
  bool operator==(const FileChoice&) const = default;
};

struct Choices {
  Action action = Action::None;
  Target target;
  int group = 0;  // index of the script group
  // Exactly the files the action writes for the target (package::FilesForTarget), in the order
  // the operations take them: the file page's order.
  std::vector<FileChoice> files;
  std::string aliases;  // the application names to declare, separated by ";"
  jaws::RestartChoice restart = jaws::RestartChoice::Never;
  bool operator==(const Choices&) const = default;
};

// The installation entry of `target`, or nullptr when the index names none.
const jaws::JawsInstallation* ChosenEntry(const Session& session, const Target& target);
// The installation the choices write into, with its language (as the target page names it) and
// its destination folder: the chosen folder, or the settings folder + the language code + "\"
// (the settings folder itself without a language). When none is chosen, the chosen-folder entry
// without a folder.
jaws::JawsInstallation TargetInstallation(const Session& session, const Choices& choices);
// Where the action writes, for the language rule: a copy, a language folder, or a plain folder.
package::FileTarget FileTargetOf(const Session& session, Action action, const Target& target);

}  // namespace velu::session
