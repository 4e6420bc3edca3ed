// Backups of the settings files edited in place, and the creation of folder chains.
#pragma once

#include <string>

#include "core/log.h"
#include "platform/platform.h"

namespace velu::merge {

// Where backups go and where the JAWS settings live; filled by the wizard.
struct BackupPlace {
  std::string backupFolder;      // destination folder + "Bak\" + scriptName + "\"
  std::string userJawsFolder;    // per-user application data + "Freedom Scientific\JAWS\"
  std::string sharedJawsFolder;  // all-users application data + "Freedom Scientific\JAWS\"
};

// Makes sure the folder part of `path` (up to its last separator) exists, creating every
// missing folder from the left. A root (a drive "C:\", a share "\\server\share\", a "\\?\"
// prefix) is taken as existing and never created.
bool CreateFolderChain(platform::FileSystem& files, const std::string& path);

// Before `path` is rewritten: an existing file is copied into the backup folder under its own
// name (replacing an older backup); a file missing from the user's JAWS settings is brought in
// from the shared settings. False when an existing file could not be saved: it must then not
// be rewritten.
bool BackupFile(platform::FileSystem& files, core::Log& log, const BackupPlace& place,
                const std::string& path);

}  // namespace velu::merge
