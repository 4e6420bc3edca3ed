/*
 * Installs the selected group's package files into a JAWS installation, or copies them into a
 * named folder instead. InstallFiles resolves each row's target path and may back up an existing
 * file that differs from the packaged one. It then creates the folder chain and extracts the file.
 * CopyFilesToFolder extracts into a folder mirroring each entry's destination, under a base named
 * after the application, script version and group. Both write an item line and an outcome line per
 * entry of the group and return false when any ticked row failed.
 */
#include "operations/install.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/text.h"
#include "merge/backup.h"
#include "operations/path_checks.h"
#include "operations/selection.h"
#include "package/extraction.h"
#include "package/language_files.h"

namespace velu::operations {
namespace {

using core::Text;

// A checked file needs both its name and its destination to be acceptable.
std::optional<std::string> FileProblem(const package::FileEntry& entry, const ResolvedFolder& folder) {
  // Only the first problem is reported: a bad name hides a bad destination.
  if (auto problem = NameProblem(entry.name)) return "name " + entry.name + " : " + *problem;
  if (folder.problem) return "destination " + entry.destination + " : " + *folder.problem;
  return std::nullopt;
}

// Saves the file at `targetPath` below the backup folder. The empty text on success, otherwise
// the progress line for the failure (the reason goes to the log).
std::string BackUp(session::Session& session, const package::FileEntry& entry,
                   const std::string& targetPath, const std::string& backupFolder,
                   const std::optional<std::string>& backupFolderProblem) {
  core::Log& log = session.log;
  platform::FileSystem& files = session.sys.files;
  // Every refusal and folder failure shows this same progress text; only a failed copy gets its
  // own.
  const std::string unreachable(log.texts(Text::ProgressBackupFolderUnreachable));
  // The problem comes from the script name, checked once per run, so every backup of the run is
  // refused alike.
  if (backupFolderProblem) {
    log.AddLogLine("! Refused backup folder " + backupFolder + " : script name " +
                   session.package.info.scriptName + " : " + *backupFolderProblem);
    return unreachable;
  }
  const ResolvedFolder mirror = MirrorDestination(entry.destination, session.bases);
  if (mirror.problem) {
    log.AddLogLine("! Refused backup of " + targetPath + " : destination " + entry.destination +
                   " : " + *mirror.problem);
    return unreachable;
  }
  const std::string backupPath = backupFolder + mirror.folder + entry.name;
  // KeptFromRun counts as success like Saved: a backup already written in this run is not
  // overwritten.
  switch (merge::SaveBackup(files, log, &session.backupsWritten, targetPath, backupPath)) {
    case merge::BackupResult::FolderFailed:
      log.AddLogLine("! Backup folder not created : " + std::string(text::FolderPart(backupPath)));
      return unreachable;
    case merge::BackupResult::CopyFailed:
      log.AddLogLine("! Backup failed : " + targetPath + " -> " + backupPath);
      return std::string(log.texts(Text::ProgressBackupFailed));
    case merge::BackupResult::Saved:
    case merge::BackupResult::KeptFromRun:
      break;
  }
  return {};
}

// True when the file at `targetPath` holds exactly the package's file: left by an earlier run,
// it is no file of the user's, and saving it would replace the backup of the user's own copy.
bool SameAsPackaged(session::Session& session, const package::FileEntry& entry,
                    const std::string& targetPath) {
  platform::FileSystem& files = session.sys.files;
  const platform::PathInfo info = files.Query(targetPath);
  // A negative packaged size never matches, and a size mismatch settles the answer without reading
  // the file.
  if (entry.size < 0 || info.size != static_cast<std::uint64_t>(entry.size)) return false;
  std::vector<std::uint8_t> current;
  // A read failure counts as different, so the backup is still attempted.
  if (!files.ReadAll(targetPath, current, info.size)) return false;
  return package::FileBytes(session.package, files, session.log, entry) == current;
}

}  // namespace

bool InstallFiles(session::Session& session, const session::Choices& choices, bool backup) {
  core::Log& log = session.log;
  platform::FileSystem& files = session.sys.files;
  const int group = choices.group;
  const std::string groupName = package::GroupName(session.package, group);
  const jaws::JawsInstallation target = session::TargetInstallation(session, choices);
  const std::string backupFolder = BackupFolder(session.package, target.destinationFolder);
  // Checked once here and passed to every BackUp call, since the backup folder is named from the
  // script name.
  const std::optional<std::string> backupFolderProblem = NameProblem(session.package.info.scriptName);

  log.AddProgressLine("");
  log.AddProgressLine(log.texts(backup ? Text::ProgressInstallAfterBackupSection : Text::ProgressInstallSection));
  bool ok = true;
  for (const session::FileChoice& row : choices.files) {
    const package::FileEntry* entry = EntryOf(session.package, row);
    // Rows of another group, or without a package entry, get no progress line at all.
    if (entry == nullptr || entry->group != group) continue;
    const std::string item = log.texts(Text::ProgressFileItem, entry->name + package::LanguageNote(log.texts, *entry));
    log.AddLogLine("- " + entry->name + " of Jaws " + groupName +
                   (entry->language.empty() ? "" : " Language " + entry->language));

    const ResolvedPath resolved =
        ResolveFilePath(entry->name, entry->destination, session.bases, target.destinationFolder);
    // An unresolvable path is an error only for a ticked row; an unticked one is still shown as
    // not selected.
    if (resolved.problem) {
      log.AddLogLine("! Refused " + *resolved.problem);
      log.AddProgressLine(item);
      if (row.ticked) {
        log.AddProgressLine(log.texts(Text::ProgressInstallError));
        ok = false;
      } else {
        log.AddProgressLine(log.texts(Text::ProgressNotSelectedInstall));
      }
      continue;
    }
    const std::string& targetPath = resolved.path;

    // Only the file about to be replaced is saved: an unticked row replaces nothing.
    std::string outcome;
    bool backupFailed = false;
    // Only an existing regular file needs saving; a missing target is simply installed.
    if (backup && row.ticked && files.Query(targetPath).kind == platform::PathKind::File) {
      // The backup is skipped but the outcome stays empty, so installation goes ahead.
      if (SameAsPackaged(session, *entry, targetPath)) {
        log.AddLogLine(" Same as the package's file, the backup is kept : " + targetPath);
      } else {
        outcome = BackUp(session, *entry, targetPath, backupFolder, backupFolderProblem);
        backupFailed = !outcome.empty();
      }
    }
    // Unticked rows never reach the backup step above, so nothing is discarded here.
    if (!row.ticked) {
      outcome = log.texts(Text::ProgressNotSelectedInstall);
    } else if (backupFailed) {
      // The user asked for a copy of what is replaced: without one, the old file stays.
      log.AddLogLine("! Not installed, the old file is kept : " + targetPath);
      // Appended after the backup failure's own text, so one outcome line shows both reasons.
      outcome += log.texts(Text::ProgressInstallError);
      ok = false;
    } else if (!merge::CreateFolderChain(files, targetPath)) {
      outcome = log.texts(Text::ProgressFolderUnreachable, text::FolderPart(targetPath));
      ok = false;
    } else if (package::ExtractFile(session.package, files, log, entry, targetPath, false)) {
      outcome += log.texts(Text::ProgressInstalled);
    } else {
      outcome += log.texts(Text::ProgressInstallError);
      ok = false;
    }
    // The item line is written only once the outcome is known, and the two lines stay adjacent.
    log.AddProgressLine(item);
    log.AddProgressLine(outcome);
  }
  return ok;
}

bool CopyFilesToFolder(session::Session& session, const session::Choices& choices) {
  core::Log& log = session.log;
  platform::FileSystem& files = session.sys.files;
  const int group = choices.group;
  const package::PackageInfo& info = session.package.info;
  // For example, application "Notes", script version "3" and group name "G" give "Notes Scripts
  // 3Jaws G".
  const std::string folderName =
      info.applicationName + " Scripts " + info.scriptVersion + "Jaws " + package::GroupName(session.package, group);
  const std::string base = session::TargetInstallation(session, choices).destinationFolder + folderName + "\\";

  log.AddLogLine("* Copy file");
  log.AddLogLine("Base Folder " + base);
  // A bad folder name is checked once; each ticked row then reports the base as unreachable, while
  // unticked rows are still listed as not selected.
  const std::optional<std::string> baseProblem = NameProblem(folderName);
  if (baseProblem) log.AddLogLine("! Refused copy folder name " + folderName + " : " + *baseProblem);
  log.AddProgressLine("");
  log.AddProgressLine(log.texts(Text::ProgressCopySection));

  bool ok = true;
  for (const session::FileChoice& row : choices.files) {
    const package::FileEntry* entry = EntryOf(session.package, row);
    if (entry == nullptr || entry->group != group) continue;
    log.AddProgressLine(log.texts(Text::ProgressFileItem, entry->name + package::LanguageNote(log.texts, *entry)));
    if (!row.ticked) {
      log.AddProgressLine(log.texts(Text::ProgressNotSelectedCopy));
      continue;
    }
    if (baseProblem) {
      log.AddProgressLine(log.texts(Text::ProgressFolderUnreachable, base));
      ok = false;
      continue;
    }
    // The mirror folder recreates the entry's destination below the copy base, the same way
    // backups mirror it.
    const ResolvedFolder mirror = MirrorDestination(entry->destination, session.bases);
    std::optional<std::string> problem = FileProblem(*entry, mirror);
    // A language's files go into a sub-folder named by its code, which comes from the package.
    if (!problem && !entry->language.empty()) {
      if (const auto languageProblem = NameProblem(entry->language))
        problem = "language " + entry->language + " : " + *languageProblem;
    }
    if (problem) {
      log.AddLogLine("! Refused " + *problem);
      log.AddProgressLine(log.texts(Text::ProgressCopyError));
      ok = false;
      continue;
    }
    // The path is the base, the language sub-folder if any, the mirrored destination, then the
    // file name.
    const std::string copyPath = base + package::CopySubFolder(*entry) + mirror.folder + entry->name;
    // A folder failure shows the folder part of the path, not the whole copy path.
    if (!merge::CreateFolderChain(files, copyPath)) {
      log.AddProgressLine(log.texts(Text::ProgressFolderUnreachable, text::FolderPart(copyPath)));
      ok = false;
    } else if (package::ExtractFile(session.package, files, log, entry, copyPath, false)) {
      log.AddProgressLine(log.texts(Text::ProgressCopied));
    } else {
      log.AddProgressLine(log.texts(Text::ProgressCopyError));
      ok = false;
    }
  }
  return ok;
}

}  // namespace velu::operations
