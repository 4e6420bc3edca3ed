// Shared fixtures for host tests: where ../shared lies, reading test data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/macros.h"

namespace velu::test {

// The path of a file under the read-only shared folder (../shared beside the repository),
// e.g. SharedPath("testdata/jss/audacity-2016.jss").
std::string SharedPath(const std::string& relative);
// The path of a file in the repository, e.g. SourcePath("examples/notepad.ini").
std::string SourcePath(const std::string& relative);
// The whole file as bytes; throws (failing the test) when it is missing.
std::vector<std::uint8_t> ReadBytes(const std::string& path);
std::string ReadText(const std::string& path);  // bytes as a std::string, unchanged

// The base folders of a typical user's machine (documents on another drive), for the targets
// that resolve package destinations.
core::FolderBases SampleFolderBases();

}  // namespace velu::test
