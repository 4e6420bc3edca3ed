// Writes a package: the payload bytes for a checked manifest, appended to the installer stub.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "manifest.h"

namespace velu::velupack {

struct BuiltFile {
  std::string name;
  std::int32_t size = 0, packedSize = 0;
};

// The payload for `manifest`, whose files' bytes are `contents` (one per file, in order): LF,
// marker, LF, info section, group list, file records. `built` receives each file's sizes.
std::vector<std::uint8_t> BuildPayload(const Manifest& manifest,
                                       const std::vector<std::vector<std::uint8_t>>& contents,
                                       std::vector<BuiltFile>* built = nullptr);

// Reads every source file, builds the payload and writes stub + payload to `output` (through a
// temporary file beside it, so that a failure leaves no half-written installer). False with
// `error` set on failure.
bool BuildInstaller(const Manifest& manifest, const std::vector<std::uint8_t>& stub,
                    const std::filesystem::path& output, std::vector<BuiltFile>& built, std::string& error);

}  // namespace velu::velupack
