/*
 * Computes the choices a run starts with, from the package and the detected installations.
 * Preselect chains the steps in a fixed order. The target comes first, then the group from the
 * running version, then the files listed for that action, target and group. The group's aliases
 * and the package's restart default follow last. The file list is filtered by
 * package::FilesForTarget, narrowed further for association removal, and ordered by a lower-cased
 * Windows-1252 key.
 */
#include "session/preselection.h"

#include <algorithm>

#include "core/fatal.h"
#include "core/macros.h"
#include "core/text.h"
#include "session/session.h"

namespace velu::session {

namespace ff = package::file_flags;

std::vector<ActionRow> OfferedActions(const package::Package& package) {
  // Removing the association is offered only when at least one file is flagged to associate with
  // Default.JSS.
  const bool merges = std::any_of(package.files.begin(), package.files.end(),
                                  [](const package::FileEntry& f) { return f.Has(ff::AssociateDefaultJss); });
  std::vector<ActionRow> rows;
  for (const ActionRow& row : kActions) {
    if (row.action != Action::RemoveAssociation || merges) rows.push_back(row);
  }
  return rows;
}

int PreselectedInstallation(const std::vector<jaws::JawsInstallation>& installations, bool withShared) {
  // Picks the first usable entry, unless one is running; shared settings count only when
  // withShared is set. With entries shared, A, B (running) and withShared false, A is first but
  // B's index 2 is returned. With no usable entry the result is -1.
  int first = -1;
  int running = -1;
  for (std::size_t i = 0; i < installations.size(); ++i) {
    const jaws::JawsInstallation& entry = installations[i];
    if (entry.kind == jaws::InstallationKind::SharedSettings && !withShared) continue;
    if (first < 0) first = static_cast<int>(i);
    if (entry.running) running = static_cast<int>(i);  // a later one wins
  }
  return running >= 0 ? running : first;
}

std::vector<std::string> LanguageCodes(const jaws::JawsInstallation& installation) {
  // Each folder is followed by "|".
  std::vector<std::string> codes;
  const std::string& languages = installation.languages;
  std::size_t start = 0;
  // Only text followed by a bar becomes a code: "FRA|enu|" gives "fra" and "enu", while "fra|enu"
  // gives only "fra".
  for (std::size_t bar = languages.find('|'); bar != std::string::npos;
       start = bar + 1, bar = languages.find('|', start)) {
    codes.push_back(text::LowerUtf8(std::string_view(languages).substr(start, bar - start)));
  }
  return codes;
}

std::string PreselectedLanguage(const jaws::JawsInstallation& installation, std::string_view wanted) {
  const std::vector<std::string> codes = LanguageCodes(installation);
  // The wanted code is tried first, then "fra", then the first folder listed; the result is ""
  // when the installation has no language folders.
  for (const std::string_view code : {wanted, std::string_view("fra")}) {
    if (std::find(codes.begin(), codes.end(), code) != codes.end()) return std::string(code);
  }
  return codes.empty() ? "" : codes.front();
}

Target PreselectedTarget(const Session& session, Action action) {
  const std::vector<jaws::JawsInstallation>& installations = session.installations;
  Target target;
  target.installation = PreselectedInstallation(installations, false);
  // A copy goes into the chosen-folder entry, the last one listed.
  if (action == Action::CopyToFolder && !installations.empty())
    target.installation = static_cast<int>(installations.size()) - 1;
  const jaws::JawsInstallation* entry = ChosenEntry(session, target);
  // No usable entry yields the empty Target, with installation -1.
  if (entry == nullptr) return {};
  if (entry->kind == jaws::InstallationKind::ChosenFolder) {
    // The chosen folder starts as the current folder, ending in a separator.
    target.folder = core::WithTrailingSeparator(session.sys.shell.CurrentFolder());
  } else {
    target.language = PreselectedLanguage(*entry, core::JawsLanguageOf(session.texts.language));
  }
  return target;
}

int PreselectedGroup(const package::Package& package, std::string_view jawsVersion) {
  for (std::size_t i = 0; i < package.groups.size(); ++i) {
    // Picks the first group whose name starts with the running version; otherwise 0, including for
    // a package without groups.
    if (text::StartsWith(package.groups[i].name, jawsVersion)) return static_cast<int>(i);
  }
  return 0;
}

namespace {

// The order of the file page: destination and name as the package spells them, in
// Windows-1252 with the ASCII letters lower-cased (other letters keep their case).
std::string SortKey(const package::FileEntry& file) {
  std::string key = text::Utf8ToCp1252Lossy(file.destination + file.name);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

}  // namespace

std::vector<int> FilesListed(const Session& session, Action action, const Target& target, int group) {
  const package::Package& package = session.package;
  struct Listed {
    int entry;
    std::string key;
  };
  std::vector<Listed> listed;
  for (const int i : package::FilesForTarget(package.files, group, FileTargetOf(session, action, target),
                                             package.unlocked)) {
    const package::FileEntry& file = package.files[static_cast<std::size_t>(i)];
    if (action == Action::RemoveAssociation && !file.Has(ff::AssociateDefaultJss)) continue;
    listed.push_back({i, SortKey(file)});
  }
  // stable_sort keeps package order between files whose keys match, such as two names that differ
  // only in the case of ASCII letters.
  std::stable_sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) { return a.key < b.key; });
  std::vector<int> out;
  out.reserve(listed.size());
  for (const Listed& l : listed) out.push_back(l.entry);
  return out;
}

FileChoice PreselectedFile(const package::Package& package, int entry) {
  const package::FileEntry& file = package.files.at(static_cast<std::size_t>(entry));
  // Files not marked optional start ticked; the two refusals copy the package's flags.
  return {entry, !file.Has(ff::Optional), file.Has(ff::CompileRefused), file.Has(ff::AssociationRefused)};
}

std::vector<FileChoice> PreselectedFiles(const Session& session, Action action, const Target& target, int group) {
  std::vector<FileChoice> files;
  for (const int entry : FilesListed(session, action, target, group))
    files.push_back(PreselectedFile(session.package, entry));
  return files;
}

std::string PreselectedAliases(const package::Package& package, int group) {
  // An out-of-range group gives no aliases rather than failing.
  if (group < 0 || static_cast<std::size_t>(group) >= package.groups.size()) return {};
  return package.groups[static_cast<std::size_t>(group)].alias;
}

jaws::RestartChoice PreselectedRestart(const package::Package& package) {
  return (package.info.packageFlags & package::package_flags::RestartJawsDefault) != 0
             ? jaws::RestartChoice::AskIfRunning
             : jaws::RestartChoice::Never;
}

Choices Preselect(const Session& session, Action action) {
  Choices choices;
  choices.action = action;
  choices.target = PreselectedTarget(session, action);
  choices.group = PreselectedGroup(session.package, session.runningJawsVersion);
  // Must come after the target and group lines, since the file list depends on both, and the
  // aliases on the next line depend on the group.
  choices.files = PreselectedFiles(session, action, choices.target, choices.group);
  choices.aliases = PreselectedAliases(session.package, choices.group);
  choices.restart = PreselectedRestart(session.package);
  return choices;
}

}  // namespace velu::session
