/*
 * Maps a file choice to its package entry by index, and builds the backup folder the merge steps
 * share.
 */
#include "operations/selection.h"

namespace velu::operations {

const package::FileEntry* EntryOf(const package::Package& package, const session::FileChoice& file) {
  // A negative index is rejected before the unsigned cast, so it cannot wrap around to a large
  // index.
  if (file.entry < 0 || static_cast<std::size_t>(file.entry) >= package.files.size()) return nullptr;
  return &package.files[static_cast<std::size_t>(file.entry)];
}

std::string BackupFolder(const package::Package& package, const std::string& destinationFolder) {
  return destinationFolder + "Bak\\" + package.info.scriptName + "\\";
}

}  // namespace velu::operations
