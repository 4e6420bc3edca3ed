#include "operations/selection.h"

namespace velu::operations {

jaws::JawsInstallation TargetInstallation(wizard::Installer& installer) {
  if (const jaws::JawsInstallation* selected = installer.SelectedInstallation()) return *selected;
  return jaws::ChosenFolderEntry();
}

const package::FileEntry* EntryOf(const wizard::Installer& installer, const wizard::FileRow& row) {
  const auto& files = installer.package.files;
  if (row.entry < 0 || static_cast<std::size_t>(row.entry) >= files.size()) return nullptr;
  return &files[static_cast<std::size_t>(row.entry)];
}

std::string BackupFolder(const wizard::Installer& installer, const std::string& destinationFolder) {
  return destinationFolder + "Bak\\" + installer.package.info.scriptName + "\\";
}

}  // namespace velu::operations
