// The payload reader: finds the package behind its marker line in an executable and reads the
// description, the script groups and the file table.
//
// Payload layout (appended right after the Windows image; every int32 little-endian):
//
//   LF, marker "<([éé_ BeGin  DaTas _èè])>" (Windows-1252), LF
//   info section: creationDate int32, 12 strings (applicationName ... updateSiteUrl),
//                 packageFlags int32, passwordHash, reserved, comments (strings)
//   group list:   name string, then alias string when name is not empty; ends at an empty name
//   file section: records up to the end of the file (or up to the Authenticode certificate
//                 table), each: name, destination (strings), group, compileOrder, size,
//                 packedSize, flags (int32), then packedSize data bytes: scrambled when
//                 packedSize == size, a JCALG1 block otherwise. A file made for one JAWS
//                 language carries the language code beside the group index in `group`
//                 (package/language_files.h).
//
//   string: int32 length n, then n scrambled Windows-1252 bytes (n <= 0: empty, nothing follows);
//           the text ends at its first NUL.
//
// docs/package-format.md describes the payload for other tools.
//
// Nothing read from the file is trusted: lengths are checked against what is left of the file,
// sizes must be non-negative, data must lie inside the file section, and no buffer is sized
// from a claim the file's own length does not bound.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/log.h"
#include "package/package.h"
#include "platform/platform.h"

namespace velu::package {

// The marker, as Windows-1252 bytes, joined from its two halves so that our own image never
// holds it whole (the line search would otherwise stop inside the program).
std::string PackageMarker();

// Scrambles or unscrambles `length` bytes in place (its own inverse); index 0 is the first byte.
void Unscramble(std::uint8_t* bytes, std::int64_t length);

// Longest string the reader accepts: far above any real field, small enough that a damaged
// length cannot make us allocate much.
inline constexpr std::int32_t kMaxStringLength = 1 << 20;

// Reads one string at the current position: its UTF-8 text, or nullopt when the stated length
// runs past `limit` (a file position) or past kMaxStringLength, or the read comes up short.
std::optional<std::string> ReadPackageString(platform::InputFile& file, std::uint64_t limit);

// Where the file section must end: the start of the Authenticode certificate table when the PE
// security directory points at or after `fileSectionStart` and inside the file; otherwise the
// file's length. Reads the PE headers of the executable, bounds-checked.
std::uint64_t FileSectionEnd(platform::InputFile& file, std::uint64_t fileSectionStart);

enum class ScanResult {
  Ok,           // marker found, at least one group and one file
  Invalid,      // no executable, no marker, no group or file, or damaged data
  OutOfMemory,  // the buffers could not be created
};

// Reads the package of the executable at `executablePath` into `package` (lists emptied first),
// creates its buffers, and logs what it read.
ScanResult ScanPackage(Package& package, platform::FileSystem& files, core::Log& log,
                       const std::string& executablePath);

}  // namespace velu::package
