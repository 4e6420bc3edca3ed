// The sample pack of examples/ (or another manifest of the repository), packed by the author's
// tool as an installer would carry it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "builder.h"
#include "manifest.h"
#include "support/fixtures.h"

namespace velu::test {

// The installer velupack builds from the manifest at `relativePath` (in the repository).
inline std::string InstallerFromManifest(const std::string& relativePath) {
  const std::filesystem::path manifestPath = SourcePath(relativePath);
  std::vector<std::string> errors;
  const auto manifest = velupack::ParseManifest(manifestPath, ReadText(manifestPath.string()), 0, errors);
  EXPECT_TRUE(manifest.has_value()) << (errors.empty() ? "" : errors[0]);
  if (!manifest) return {};
  std::vector<std::vector<std::uint8_t>> contents;
  for (const velupack::ManifestFile& file : manifest->files) {
    const std::filesystem::path source =
        file.source.is_absolute() ? file.source : manifestPath.parent_path() / file.source;
    contents.push_back(ReadBytes(source.string()));
  }
  const std::vector<std::uint8_t> payload = velupack::BuildPayload(*manifest, contents);
  return "MZ stand-in program image\n" + std::string(payload.begin(), payload.end());
}

inline std::string ExampleInstaller() { return InstallerFromManifest("examples/notepad.ini"); }

}  // namespace velu::test
