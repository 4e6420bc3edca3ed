// Writes a package: the payload bytes for a checked manifest, appended to the installer stub.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "manifest.h"

namespace velu::velupack {

struct BuiltFile {
  std::string name;
  std::int32_t group = 0;
  std::int32_t size = 0, packedSize = 0;
  std::string language;
};

// The payload for `manifest`, whose files' bytes are `contents` (one per file, in order): LF,
// marker, LF, info section, group list, file records. `built` receives each file's sizes.
// The same manifest and contents always give the same bytes.
std::vector<std::uint8_t> BuildPayload(const Manifest& manifest,
                                       const std::vector<std::vector<std::uint8_t>>& contents,
                                       std::vector<BuiltFile>* built = nullptr);

// Makes the installer stub ready to carry a package. A stub that already carries one is refused.
// A signed stub loses its certificate table and the table's directory entry (appending would
// break that signature anyway); `signatureRemoved` says so. False with `error` set otherwise.
bool PrepareStub(std::string& stub, bool& signatureRemoved, std::string& error);

// Reads every source file, builds the payload and writes stub + payload to `output` (through a
// new file beside it, renamed into place, so that a failure leaves no half-written installer and
// any old one intact). False with `error` set on failure.
bool BuildInstaller(const Manifest& manifest, const std::string& stub, const std::filesystem::path& output,
                    std::vector<BuiltFile>& built, std::string& error);

}  // namespace velu::velupack
