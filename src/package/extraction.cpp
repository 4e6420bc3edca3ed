#include "package/extraction.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <vector>

#include "core/text.h"
#include "package/jcalg1.h"
#include "package/package_reader.h"

namespace velu::package {

namespace {

constexpr std::int64_t kMaxFileSize = 2147483647;

// Makes `buffer` hold at least `size` bytes; its content is not kept. Allocation failure is an
// answer here, not an exception that escapes.
enum class Grow { Enough, Grown, Failed };
Grow GrowBuffer(std::vector<std::uint8_t>& buffer, std::size_t size) {
  if (buffer.size() >= size) return Grow::Enough;
  try {
    buffer.clear();
    buffer.shrink_to_fit();
    buffer.resize(size);
    return Grow::Grown;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  buffer.clear();
  buffer.shrink_to_fit();
  return Grow::Failed;
}

// Grows the file buffer to `size` bytes with the log lines of a re-allocation.
bool GrowFileBuffer(Package& package, core::Log& log, std::int64_t size) {
  switch (GrowBuffer(package.fileBuffer, static_cast<std::size_t>(size))) {
    case Grow::Enough: return true;
    case Grow::Grown:
      log.AddLogLine("- Re-Allocate memory : " + text::Dec(size));
      return true;
    case Grow::Failed: break;
  }
  log.AddLogLine("! Error, no *FileBuffer available");
  return false;
}

}  // namespace

bool LoadStoredBytes(Package& package, platform::FileSystem& files, core::Log& log,
                     const std::string& path, std::int64_t length, std::int64_t position) {
  log.AddLogLine(" Loading in file : " + std::string(text::FileNamePart(path)));
  log.AddLogLine(" Path " + std::string(text::FolderPart(path)));
  const platform::PathInfo info = files.Query(path);
  if (info.kind != platform::PathKind::File || info.size > static_cast<std::uint64_t>(kMaxFileSize)) {
    log.AddLogLine("! Can't access file !");
    return false;
  }
  const auto fileSize = static_cast<std::int64_t>(info.size);
  log.AddLogLine(" Loading " + text::Dec(length) + "/ " + text::Dec(fileSize) + " bytes begining at " +
                 text::Dec(position));
  // The stored bytes must lie inside the file; the file's size bounds the buffer.
  if (length < 0 || position < 0 || position > fileSize || length > fileSize - position) {
    log.AddLogLine("! Stored data lies outside the file");
    return false;
  }
  if (!GrowFileBuffer(package, log, length + 1)) return false;
  if (length == 0) return true;

  auto file = files.OpenRead(path);
  if (!file) {
    log.AddLogLine("! Can't access to file ! ");
    return false;
  }
  std::size_t got = 0;
  if (file->Seek(static_cast<std::uint64_t>(position))) {
    const auto wanted = static_cast<std::size_t>(length);
    while (got < wanted) {
      const std::size_t n = file->Read(package.fileBuffer.data() + got, wanted - got);
      if (n == 0) break;
      got += n;
    }
  }
  // A short read would leave the previous file's bytes in the tail, and stored files carry no
  // check that would notice.
  if (got != static_cast<std::size_t>(length)) {
    log.AddLogLine("! Read error : " + text::Dec(static_cast<std::int64_t>(got)) + "/ " + text::Dec(length) +
                   " bytes");
    return false;
  }
  return true;
}

bool DecodeFileBuffer(Package& package, core::Log& log, std::int32_t size, std::int32_t packedSize) {
  if (size < 0 || packedSize < 0) return false;
  if (size == packedSize) {
    if (package.fileBuffer.size() < static_cast<std::size_t>(size)) return false;
    Unscramble(package.fileBuffer.data(), size);
    return true;
  }
  if (package.fileBuffer.size() < static_cast<std::size_t>(packedSize) || size == 0 || packedSize == 0)
    return false;
  const auto packed = static_cast<std::size_t>(packedSize);
  if (GrowBuffer(package.packedBuffer, packed + 2) == Grow::Failed) {
    log.AddLogLine("! Error, no *FileBuffer available");
    return false;
  }
  std::copy_n(package.fileBuffer.begin(), packed, package.packedBuffer.begin());
  // The block states its own size ("JC", size, checksum): it must be the record's before the file
  // buffer grows to it, so that a damaged record cannot make us allocate what no block holds.
  const std::uint8_t* header = package.packedBuffer.data();
  if (packed < 10 || header[0] != 'J' || header[1] != 'C') return false;
  const std::uint32_t stated = static_cast<std::uint32_t>(header[2]) | (static_cast<std::uint32_t>(header[3]) << 8) |
                               (static_cast<std::uint32_t>(header[4]) << 16) |
                               (static_cast<std::uint32_t>(header[5]) << 24);
  if (stated != static_cast<std::uint32_t>(size)) return false;
  if (!GrowFileBuffer(package, log, static_cast<std::int64_t>(size) + 1)) return false;
  const std::size_t produced = jcalg1::Decompress(package.packedBuffer.data(), packed,
                                                  package.fileBuffer.data(), static_cast<std::size_t>(size));
  return produced != 0 && produced == static_cast<std::size_t>(size);
}

bool WriteFileBuffer(Package& package, platform::FileSystem& files, const std::string& path,
                     std::int64_t length) {
  if (length < 0 || package.fileBuffer.size() < static_cast<std::uint64_t>(length)) return false;
  return files.WriteAll(path, package.fileBuffer.data(), static_cast<std::size_t>(length));
}

bool ExtractFile(Package& package, platform::FileSystem& files, core::Log& log, const FileEntry* entry,
                 const std::string& destination, bool memoryOnly) {
  if (entry == nullptr) {
    log.AddProgressLine(log.texts(core::Text::ProgressInternalError));
    return false;
  }
  if (!LoadStoredBytes(package, files, log, package.executablePath, entry->packedSize, entry->dataOffset))
    return false;
  if (!DecodeFileBuffer(package, log, entry->size, entry->packedSize)) {
    log.AddLogLine("! UnPack Error");
    return false;
  }
  if (memoryOnly) return true;
  if (WriteFileBuffer(package, files, destination, entry->size)) return true;
  log.AddLogLine(" ! Error during save file");
  return false;
}

std::optional<std::vector<std::uint8_t>> FileBytes(Package& package, platform::FileSystem& files,
                                                   core::Log& log, const FileEntry& entry) {
  if (!ExtractFile(package, files, log, &entry, "", true)) return std::nullopt;
  // The decoding left exactly `size` bytes at the start of the buffer.
  const auto size = static_cast<std::size_t>(entry.size);
  if (package.fileBuffer.size() < size) return std::nullopt;
  return std::vector<std::uint8_t>(package.fileBuffer.begin(),
                                   package.fileBuffer.begin() + static_cast<std::ptrdiff_t>(size));
}

}  // namespace velu::package
