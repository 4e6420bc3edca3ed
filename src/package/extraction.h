// Bringing one stored file back to its bytes: read its stored bytes from the executable into the
// package's file buffer, unscramble or decompress them, and keep them in memory or write them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/log.h"
#include "package/package.h"
#include "platform/platform.h"

namespace velu::package {

// Reads exactly `length` bytes at `position` of the file at `path` into the start of the file
// buffer (grown when too small). Fails, with its reason in the log, on anything less.
bool LoadStoredBytes(Package& package, platform::FileSystem& files, core::Log& log,
                     const std::string& path, std::int64_t length, std::int64_t position);

// Turns the `packedSize` stored bytes at the start of the file buffer into the `size` bytes of
// the file, at the start of the file buffer: unscrambled when the sizes are equal, otherwise
// decoded as a JCALG1 block that must produce exactly `size` bytes.
bool DecodeFileBuffer(Package& package, core::Log& log, std::int32_t size, std::int32_t packedSize);

// Writes the first `length` bytes of the file buffer as the whole content of `path`, through the
// safe whole-file write: on failure any older file is left as it was.
bool WriteFileBuffer(Package& package, platform::FileSystem& files, const std::string& path,
                     std::int64_t length);

// The bytes of `entry`, exactly its size, or nullopt when they cannot be read from the executable
// or decoded (the reason in the log). Every reader of a package file in memory takes it from here.
std::optional<std::vector<std::uint8_t>> FileBytes(Package& package, platform::FileSystem& files,
                                                   core::Log& log, const FileEntry& entry);

// The three steps for one entry (nullptr: no current entry). In memory-only mode the file buffer
// holds the file afterwards and `destination` is not used.
bool ExtractFile(Package& package, platform::FileSystem& files, core::Log& log, const FileEntry* entry,
                 const std::string& destination, bool memoryOnly);

}  // namespace velu::package
