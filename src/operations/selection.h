// What every operation step reads of the user's choices, in one place.
#pragma once

#include <string>

#include "jaws/installation.h"
#include "package/package.h"
#include "wizard/installer.h"
#include "wizard/wizard_pages.h"

namespace velu::operations {

// The selected installation; an empty chosen-folder entry (no folder, nothing running) when the
// target page left none.
jaws::JawsInstallation TargetInstallation(wizard::Installer& installer);

// The package file a file-list row names, or nullptr when the row names none.
const package::FileEntry* EntryOf(const wizard::Installer& installer, const wizard::FileRow& row);

// The package's backup folder under `destinationFolder`: "Bak\" + script name + "\".
std::string BackupFolder(const wizard::Installer& installer, const std::string& destinationFolder);

}  // namespace velu::operations
