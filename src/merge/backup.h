// Backups of the settings files edited in place, and the creation of folder chains.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "core/log.h"
#include "platform/platform.h"

namespace velu::merge {

// The backups one program run has written. A later backup of the same place in the same run
// (two files of the package with one target, or a package file replacing Default.Jss before
// the merge saves it) would hold what the run itself put there, not the user's file: it is
// never written.
class BackupRun {
 public:
  bool Wrote(std::string_view backupPath) const { return written_.count(Key(backupPath)) != 0; }
  void Add(std::string_view backupPath) { written_.insert(Key(backupPath)); }
  void Clear() { written_.clear(); }

 private:
  // Windows' reading of a path: case disregarded, "/" as "\", repeated separators as one.
  static std::string Key(std::string_view path);
  std::set<std::string> written_;
};

// Where backups go and where the JAWS settings live; filled by the wizard.
struct BackupPlace {
  std::string backupFolder;      // destination folder + "Bak\" + scriptName + "\"
  std::string userJawsFolder;    // per-user application data + "Freedom Scientific\JAWS\"
  std::string sharedJawsFolder;  // all-users application data + "Freedom Scientific\JAWS\"
  BackupRun* run = nullptr;      // the run's backups (none: each backup stands alone)
};

enum class BackupResult {
  Saved,         // the backup place holds the file as it is now
  KeptFromRun,   // an earlier backup of this run holds the place and is kept
  FolderFailed,  // the backup folder could not be made
  CopyFailed,    // the file (or the older backup) could not be copied
};

// The one rule of every backup under "Bak\": copies the file at `path` to `backupPath`.
// A place this run already wrote is left as it is. A place that holds a different file (the
// backup of an earlier run) keeps that older copy beside it under the first free numbered name
// (`backupPath` + ".1", ".2", ...), unless a numbered copy already holds the same bytes: the
// user's file from before the first installation is never replaced. A place holding the same
// bytes is left as it is. The copies are ordinary files, never read-only. Failures are logged
// by the caller, but for the numbered copy's.
BackupResult SaveBackup(platform::FileSystem& files, core::Log& log, BackupRun* run,
                        const std::string& path, const std::string& backupPath);

// Makes sure the folder part of `path` (up to its last separator) exists, creating every
// missing folder from the left. A root (a drive "C:\", a share "\\server\share\", a "\\?\"
// prefix) is taken as existing and never created.
bool CreateFolderChain(platform::FileSystem& files, const std::string& path);

// Before `path` is rewritten: an existing file is copied into the backup folder under its own
// name (by the rule of SaveBackup); a file missing from the user's JAWS settings is brought in
// from the shared settings. False when an existing file could not be saved: it must then not
// be rewritten.
bool BackupFile(platform::FileSystem& files, core::Log& log, const BackupPlace& place,
                const std::string& path);

}  // namespace velu::merge
