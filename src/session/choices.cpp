/*
 * Looks up the rows and entries that the choices point to, and derives from them where the action
 * writes. An index out of range gives nullptr, and both derivations then act as for the
 * chosen-folder entry without a folder.
 */
#include "session/choices.h"

#include "core/fatal.h"
#include "core/text.h"
#include "session/session.h"

namespace velu::session {

const ActionRow* ActionRowOf(Action action) {
  for (const ActionRow& row : kActions) {
    if (row.action == action) return &row;
  }
  return nullptr;
}

const jaws::JawsInstallation* ChosenEntry(const Session& session, const Target& target) {
  // A negative index is the value for none chosen, so it is rejected before the unsigned
  // comparison.
  if (target.installation < 0 || static_cast<std::size_t>(target.installation) >= session.installations.size())
    return nullptr;
  return &session.installations[static_cast<std::size_t>(target.installation)];
}

jaws::JawsInstallation TargetInstallation(const Session& session, const Choices& choices) {
  const jaws::JawsInstallation* entry = ChosenEntry(session, choices.target);
  if (entry == nullptr) return jaws::ChosenFolderEntry();
  jaws::JawsInstallation target = *entry;
  if (target.kind == jaws::InstallationKind::ChosenFolder) {
    target.destinationFolder = choices.target.folder;
    return target;
  }
  const std::string& code = choices.target.language;
  // The language field takes the display name from the session's texts, while the destination
  // folder uses the code itself.
  target.language = code.empty() ? "" : core::LanguageDisplayName(session.texts, code);
  // Without a language the settings folder itself, not a path with a doubled separator.
  target.destinationFolder = code.empty() ? target.scriptBasePath : target.scriptBasePath + code + "\\";
  return target;
}

package::FileTarget FileTargetOf(const Session& session, Action action, const Target& target) {
  if (action == Action::CopyToFolder) return {package::TargetKind::Copy, ""};
  const jaws::JawsInstallation* entry = ChosenEntry(session, target);
  // A chosen folder, or no entry at all, gives a default-constructed FileTarget.
  if (entry == nullptr || entry->kind == jaws::InstallationKind::ChosenFolder) return {};
  // The code is lower-cased before it reaches the language rule.
  return {package::TargetKind::LanguageFolder, text::LowerUtf8(target.language)};
}

}  // namespace velu::session
