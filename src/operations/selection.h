// What every operation step reads of the package for the choices, in one place.
#pragma once

#include <string>

#include "package/package.h"
#include "session/choices.h"

namespace velu::operations {

// The package file a file choice names, or nullptr when it names none.
const package::FileEntry* EntryOf(const package::Package& package, const session::FileChoice& file);

// The package's backup folder under `destinationFolder`: "Bak\" + script name + "\".
std::string BackupFolder(const package::Package& package, const std::string& destinationFolder);

}  // namespace velu::operations
