// The Default.Jss update: backup, load, per merge file (read, clean, merge), save.
#pragma once

#include <string>
#include <vector>

#include "core/log.h"
#include "merge/backup.h"
#include "merge/merge_file.h"
#include "merge/script_reader.h"
#include "platform/platform.h"

namespace velu::merge {

// One row of the file list that is a merge file of the selected group, in display order.
struct MergeFileRow {
  std::string name;                 // the package entry's name, for the progress list
  std::string path;                 // where the install step put it
  bool checked = true;              // the row's check mark
  bool associationRefused = false;  // the user switched its merge off
  std::string refusal;              // why its path was refused (then `path` is empty), or ""
};

// What the update needs; filled by the wizard.
struct DefaultJssJob {
  std::string defaultJssPath;  // destination folder + "Default.Jss"
  std::vector<MergeFileRow> mergeFiles;
  BackupPlace backup;
};

// The whole file into `mergeText.text`. False when it cannot be read, or holds a NUL byte
// (the text would end there and the rest be lost at the save).
bool LoadText(platform::FileSystem& files, const std::string& path, MergeText& mergeText);

// Writes `mergeText.text` with CR LF line ends, safely: on failure the file is as it was.
bool SaveText(platform::FileSystem& files, const std::string& path, const MergeText& mergeText);

// Reads and parses a merge file; false when it cannot be read.
bool ReadMergeFile(platform::FileSystem& files, const std::string& path, MergeFile& mergeFile);

// Merges the checked merge files into Default.Jss, or only removes their earlier insertions
// (removeOnly). True when there is no merge file or no error occurred. Nothing is written
// unless every step succeeded.
bool UpdateDefaultJss(platform::FileSystem& files, core::Log& log, const DefaultJssJob& job,
                      bool removeOnly);

}  // namespace velu::merge
