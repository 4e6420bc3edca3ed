/*
 * Reads the package appended to an installer executable: it finds the marker line, reads the info
 * section and the script groups, walks the file records, and sizes the extraction buffers.
 * ScanPackage drives the work. FindMarkerLine gives the start position, ReadPackageString reads
 * each length-prefixed, scrambled Windows-1252 text, and FileSectionEnd stops the record walk
 * before a certificate table. The scan skips each record's stored bytes and keeps only their
 * offset; extraction later reads them into the buffers sized here and unscrambles them with
 * Unscramble.
 */
#include "package/package_reader.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "core/text.h"
#include "package/language_files.h"

namespace velu::package {

namespace {

using platform::InputFile;

// NUL also ends a line, so a marker followed by a zero byte counts as a whole line.
bool IsLineEnd(std::uint8_t b) { return b == '\r' || b == '\n' || b == 0; }

std::optional<std::int32_t> ReadInt32(InputFile& file) {
  std::array<std::uint8_t, 4> b{};
  if (file.Read(b.data(), b.size()) != b.size()) return std::nullopt;
  // Little-endian: the bytes 01 00 00 80 give 0x80000001, which is read as a negative int32.
  const std::uint32_t u = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                          (static_cast<std::uint32_t>(b[2]) << 16) |
                          (static_cast<std::uint32_t>(b[3]) << 24);
  return static_cast<std::int32_t>(u);
}

// Reads `length` bytes at `position`, or nothing when the file is shorter.
bool ReadAt(InputFile& file, std::uint64_t position, std::uint8_t* out, std::size_t length) {
  return file.Seek(position) && file.Read(out, length) == length;
}

std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const std::uint8_t* p) {
  // The shift is done in int, and the result always fits 16 bits.
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Finds the first line equal to `marker` (lines end at CR, LF, CR LF or NUL) and returns the
// position right after that line's end, or nullopt. Reads the file in chunks from the start.
std::optional<std::uint64_t> FindMarkerLine(InputFile& file, const std::string& markerText) {
  const std::vector<std::uint8_t> marker(markerText.begin(), markerText.end());
  const std::size_t m = marker.size();
  // Reads 64 KiB at a time; between reads the buffer keeps an overlap of m + 1 bytes.
  std::vector<std::uint8_t> chunk(64 * 1024);
  std::vector<std::uint8_t> buffer;  // a tail of the previous chunk, then the new one
  std::uint64_t bufferStart = 0;     // file position of buffer[0]
  bool atEnd = false;
  if (!file.Seek(0)) return std::nullopt;
  while (true) {
    const std::size_t got = file.Read(chunk.data(), chunk.size());
    // A read that returns nothing counts as end of file; the remaining buffer is searched one last
    // time with atEnd set.
    if (got == 0) atEnd = true;
    buffer.insert(buffer.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));

    std::size_t from = 0;
    while (from + m <= buffer.size()) {
      const auto it = std::search(buffer.begin() + static_cast<std::ptrdiff_t>(from), buffer.end(),
                                  marker.begin(), marker.end());
      if (it == buffer.end()) break;
      const std::size_t s = static_cast<std::size_t>(it - buffer.begin());
      // A match that touches the buffer's end waits for the next chunk to show whether a line end
      // follows it; after the last read, the end of the file ends the line.
      if (s + m == buffer.size() && !atEnd) break;  // the byte after it is still to come
      // At file position 0 the marker starts a line even though no byte comes before it.
      const bool startsLine = (bufferStart + s == 0) || (s > 0 && IsLineEnd(buffer[s - 1]));
      const bool endsLine = s + m == buffer.size() || IsLineEnd(buffer[s + m]);
      if (startsLine && endsLine) {
        // Step over the line end: CR LF counts as one.
        std::uint64_t position = bufferStart + s + m;
        std::array<std::uint8_t, 2> end{};
        // The bytes after the marker are read again from the file, because a CR LF pair may run
        // past the buffer.
        if (!file.Seek(position)) return std::nullopt;
        const std::size_t n = file.Read(end.data(), end.size());
        // endsLine has already shown that the first byte is a line end, so it is skipped. A
        // following LF is skipped too when the first byte is CR. Example: a 26-byte marker at 100
        // followed by CR LF returns 128.
        if (n >= 1) {
          ++position;
          if (end[0] == '\r' && n == 2 && end[1] == '\n') ++position;
        }
        return position;
      }
      // Restarting one byte past the match also finds matches that overlap it.
      from = s + 1;
    }
    if (atEnd) return std::nullopt;
    // Keep enough to see a marker cut by the chunk border together with the byte before it.
    if (buffer.size() > m + 1) {
      // Example: with m = 26, a 65536-byte buffer drops 65509 bytes, and bufferStart moves on by
      // the same amount.
      const std::size_t drop = buffer.size() - (m + 1);
      buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(drop));
      bufferStart += drop;
    }
  }
}

// A file name is joined onto a folder at installation: it must be a plain name.
bool IsPlainFileName(const std::string& name) {
  // Rejects "", "." and "..", and any name that holds a slash, a backslash or a drive colon.
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("\\/:") == std::string::npos;
}

// A destination must not climb out of the folder its macro stands for.
bool HasParentStep(const std::string& destination) {
  std::size_t start = 0;
  // The <= test also checks the segment after the last separator; each segment is trimmed first,
  // so " .. " counts as a parent step.
  while (start <= destination.size()) {
    std::size_t end = destination.find_first_of("\\/", start);
    if (end == std::string::npos) end = destination.size();
    if (text::Trim(std::string_view(destination).substr(start, end - start)) == "..") return true;
    start = end + 1;
  }
  return false;
}

bool TryResize(std::vector<std::uint8_t>& buffer, std::size_t size) {
  try {
    // assign both sets the size and zero-fills; on bad_alloc the memory is freed as well.
    buffer.assign(size, 0);
    return true;
  } catch (const std::bad_alloc&) {
    buffer.clear();
    buffer.shrink_to_fit();
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

}  // namespace

std::string PackageMarker() {
  // Two 13-byte halves are joined into one 26-byte marker, with their high bytes kept as raw
  // chars.
  static constexpr std::array<unsigned char, 13> kFirst = {
      '<', '(', '[', 0xE9, 0xE9, '_', ' ', 'B', 'e', 'G', 'i', 'n', ' '};
  static constexpr std::array<unsigned char, 13> kSecond = {
      ' ', 'D', 'a', 'T', 'a', 's', ' ', '_', 0xE8, 0xE8, ']', ')', '>'};
  std::string marker;
  marker.reserve(kFirst.size() + kSecond.size());
  for (unsigned char c : kFirst) marker.push_back(static_cast<char>(c));
  for (unsigned char c : kSecond) marker.push_back(static_cast<char>(c));
  return marker;
}

// The position i mod 4 picks the bit permutation: swap adjacent bits, swap bit pairs, swap
// nibbles, or swap the top three bits with the bottom three while bits 3-4 stay. Each permutation
// undoes itself. Example: 0x01 becomes 0x02 at i=0 and 0x20 at i=3.
void Unscramble(std::uint8_t* bytes, std::int64_t length) {
  if (bytes == nullptr || length <= 0) return;
  for (std::int64_t i = 0; i < length; ++i) {
    const unsigned b = bytes[i];
    unsigned r = 0;
    switch (i & 3) {
      case 0: r = ((b >> 1) & 0x55u) | ((b & 0x55u) << 1); break;
      case 1: r = ((b >> 2) & 0x33u) | ((b & 0x33u) << 2); break;
      case 2: r = ((b >> 4) & 0x0Fu) | ((b & 0x0Fu) << 4); break;
      default: r = (b & 0x18u) | ((b >> 5) & 0x07u) | ((b & 0x07u) << 5); break;
    }
    bytes[i] = static_cast<std::uint8_t>(r);
  }
}

std::optional<std::string> ReadPackageString(InputFile& file, std::uint64_t limit) {
  const auto n = ReadInt32(file);
  if (!n) return std::nullopt;
  // A length of zero or less gives an empty string, and nothing past the four length bytes is
  // read.
  if (*n <= 0) return std::string();
  const std::uint64_t position = file.Position();
  // The check is written as a subtraction so that position + n cannot overflow; a string must end
  // before `limit`.
  if (*n > kMaxStringLength || position > limit || static_cast<std::uint64_t>(*n) > limit - position)
    return std::nullopt;
  std::string bytes(static_cast<std::size_t>(*n), '\0');
  auto* data = reinterpret_cast<std::uint8_t*>(bytes.data());
  if (file.Read(data, bytes.size()) != bytes.size()) return std::nullopt;
  Unscramble(data, *n);
  // Unscrambled text stops at the first NUL, but every stored byte has already been read.
  const std::size_t nul = bytes.find('\0');
  if (nul != std::string::npos) bytes.resize(nul);
  return text::Cp1252ToUtf8(bytes);
}

std::uint64_t FileSectionEnd(InputFile& file, std::uint64_t fileSectionStart) {
  // Any header that cannot be read or is not recognised leaves the whole rest of the file to the
  // records.
  const std::uint64_t length = file.Size();
  std::array<std::uint8_t, 64> dos{};
  if (!ReadAt(file, 0, dos.data(), dos.size()) || dos[0] != 'M' || dos[1] != 'Z') return length;
  // The DOS header's field at 0x3C gives the file position of the PE signature.
  const std::uint64_t pe = Le32(&dos[0x3C]);
  // PE signature (4) + COFF header (20) + the optional header's magic.
  std::array<std::uint8_t, 26> head{};
  if (!ReadAt(file, pe, head.data(), head.size())) return length;
  if (head[0] != 'P' || head[1] != 'E' || head[2] != 0 || head[3] != 0) return length;
  // SizeOfOptionalHeader sits at offset 16 of the 20-byte COFF header, which follows the 4-byte
  // signature.
  const std::uint64_t optionalSize = Le16(&head[4 + 16]);
  const std::uint64_t optional = pe + 24;
  const std::uint16_t magic = Le16(&head[24]);
  std::uint64_t countAt = 0, directories = 0;
  // 0x10B is PE32 and 0x20B is PE32+; in PE32+ the directory count and the directories sit 16
  // bytes further in.
  if (magic == 0x10B) {
    countAt = 92, directories = 96;
  } else if (magic == 0x20B) {
    countAt = 108, directories = 112;
  } else {
    return length;
  }
  constexpr std::uint64_t kSecurity = 4;  // the certificate table's data directory
  // Each directory is 8 bytes, so in PE32 the security entry starts at 96 + 32 = 128.
  const std::uint64_t entry = directories + kSecurity * 8;
  // The optional header must be long enough to hold the whole security entry.
  if (entry + 8 > optionalSize) return length;
  std::array<std::uint8_t, 4> count{};
  std::array<std::uint8_t, 8> security{};
  // The directory count must exceed 4, or directory 4 does not exist.
  if (!ReadAt(file, optional + countAt, count.data(), count.size()) || Le32(count.data()) <= kSecurity)
    return length;
  if (!ReadAt(file, optional + entry, security.data(), security.size())) return length;
  // Unlike the other directories, the security directory holds a file offset, not a memory
  // address.
  const std::uint64_t address = Le32(&security[0]);  // a file position for this directory
  const std::uint64_t size = Le32(&security[4]);
  // An address before the records or past the file end is ignored, and the whole file is used
  // instead.
  if (address == 0 || size == 0 || address < fileSectionStart || address > length) return length;
  return address;
}

// Any earlier package contents are discarded first. The result is OutOfMemory when a buffer cannot
// be allocated, which is checked before validity, and Invalid when the file cannot be opened or
// the data is absent, damaged, or has no file or no group.
ScanResult ScanPackage(Package& package, platform::FileSystem& files, core::Log& log,
                       const std::string& executablePath) {
  package.files.clear();
  package.groups.clear();
  package.info = PackageInfo{};
  package.executablePath = executablePath;

  log.AddLogLine("* File Scan : " + executablePath);
  auto file = files.OpenRead(executablePath);
  if (!file) return ScanResult::Invalid;
  const std::uint64_t length = file->Size();
  log.AddLogLine("  Size : " + text::Dec(static_cast<std::int64_t>(length)) + " bytes");

  // Logs the offset of the bad data and gives Invalid; whatever was read before that stays in
  // `package`.
  const auto damaged = [&](std::uint64_t at) {
    log.AddLogLine("! Damaged package data at : " + text::Dec(static_cast<std::int64_t>(at)));
    return ScanResult::Invalid;
  };

  // Largest number of bytes one extraction reads from the file, and whether any file is packed.
  std::int64_t maxStored = 0;
  bool somePacked = false;

  // Without a marker no records are read, yet the buffers are still sized before Invalid is
  // returned.
  const auto infoStart = FindMarkerLine(*file, PackageMarker());
  if (infoStart) {
    log.AddLogLine("- Info Section at : " + text::Dec(static_cast<std::int64_t>(*infoStart)));
    if (!file->Seek(*infoStart)) return damaged(*infoStart);
    PackageInfo& info = package.info;
    const auto date = ReadInt32(*file);
    if (!date) return damaged(file->Position());
    info.creationDate = *date;
    // Twelve strings in this fixed order, each bounded only by the length of the file.
    for (std::string* field : {&info.applicationName, &info.applicationVersion, &info.recommendedWith,
                               &info.recommendedJaws, &info.scriptName, &info.scriptVersion,
                               &info.author, &info.contact, &info.authorSite, &info.applicationSite,
                               &info.creationLabel, &info.updateSiteUrl}) {
      auto s = ReadPackageString(*file, length);
      if (!s) return damaged(file->Position());
      *field = std::move(*s);
    }
    const auto flags = ReadInt32(*file);
    if (!flags) return damaged(file->Position());
    info.packageFlags = *flags;
    for (std::string* field : {&info.passwordHash, &info.reserved, &info.comments}) {
      auto s = ReadPackageString(*file, length);
      if (!s) return damaged(file->Position());
      *field = std::move(*s);
    }

    // Groups continue until a name of length zero or less, which ends the list.
    while (true) {
      auto name = ReadPackageString(*file, length);
      if (!name) return damaged(file->Position());
      if (name->empty()) break;
      auto alias = ReadPackageString(*file, length);
      if (!alias) return damaged(file->Position());
      package.groups.push_back(ScriptGroup{std::move(*name), std::move(*alias)});
    }

    const std::uint64_t sectionStart = file->Position();
    log.AddLogLine("- File Section at : " + text::Dec(static_cast<std::int64_t>(sectionStart)));

    // A signed installer carries its certificate table after our records.
    const std::uint64_t end = FileSectionEnd(*file, sectionStart);
    std::uint64_t p = sectionStart;
    // The walk stops once fewer than two bytes remain before `end`.
    while (p + 1 < end) {
      // Only when a certificate table was found are the last 1-7 bytes tested as zero padding;
      // non-zero bytes go on to be read as a record and usually fail.
      if (end < length && end - p < 8) {
        // Up to 7 zero bytes align the certificate table; they are not a record.
        std::array<std::uint8_t, 8> pad{};
        const std::size_t n = static_cast<std::size_t>(end - p);
        if (ReadAt(*file, p, pad.data(), n) &&
            std::all_of(pad.begin(), pad.begin() + static_cast<std::ptrdiff_t>(n),
                        [](std::uint8_t b) { return b == 0; }))
          break;
      }
      if (!file->Seek(p)) return damaged(p);
      FileEntry entry;
      // Record strings are bounded by `end`, so none can reach into the certificate table.
      auto name = ReadPackageString(*file, end);
      auto destination = name ? ReadPackageString(*file, end) : std::nullopt;
      if (!name || !destination) return damaged(p);
      entry.name = std::move(*name);
      entry.destination = std::move(*destination);
      // Five int32 values in order: group, compile order, size, packed size and flags.
      std::array<std::int32_t, 5> numbers{};
      for (auto& number : numbers) {
        const auto n = ReadInt32(*file);
        if (!n) return damaged(p);
        number = *n;
      }
      entry.group = numbers[0];
      // A language file's group index and language; any other value stays as stored (a value
      // that names no group leaves the file out, as it always did).
      if (const auto language = DecodeLanguageGroup(numbers[0])) {
        entry.group = language->group;
        entry.language = language->language;
      }
      entry.compileOrder = numbers[1];
      entry.size = numbers[2];
      entry.packedSize = numbers[3];
      entry.flags = numbers[4];
      // The stored bytes follow the record's five numbers directly.
      entry.dataOffset = static_cast<std::int64_t>(file->Position());
      const std::uint64_t dataEnd =
          static_cast<std::uint64_t>(entry.dataOffset) + static_cast<std::uint64_t>(std::max(entry.packedSize, 0));
      if (entry.size < 0 || entry.packedSize < 0 || dataEnd > end || !IsPlainFileName(entry.name) ||
          HasParentStep(entry.destination))
        return damaged(p);
      // Equal sizes mean a scrambled copy of `size` bytes; otherwise only the packed bytes are
      // read, and the unpacked size is not trusted here.
      if (entry.packedSize == entry.size) {
        maxStored = std::max<std::int64_t>(maxStored, entry.size);
      } else {
        somePacked = true;
        maxStored = std::max<std::int64_t>(maxStored, entry.packedSize);
      }
      log.AddLogLine("- " + entry.name + " To " + entry.destination +
                     (entry.language.empty() ? "" : " Language " + entry.language));
      log.AddLogLine("  Size=" + text::Dec(entry.size) + "bytes  PackSize=" + text::Dec(entry.packedSize) +
                     "bytes");
      package.files.push_back(std::move(entry));
      // The next record begins right after this file's stored bytes.
      p = dataEnd;
    }
    log.AddLogLine("");
  }
  file.reset();

  // Both buffers are bounded by the file's own length here; a packed file's unpacked size is
  // only claimed by the file, so the file buffer grows to it when that file is extracted.
  const std::size_t bufferSize = static_cast<std::size_t>(maxStored) + 2;
  if (!TryResize(package.fileBuffer, bufferSize) ||
      (somePacked && !TryResize(package.packedBuffer, bufferSize)))
    return ScanResult::OutOfMemory;
  // Without packed files the packed buffer is never filled, so it is left empty.
  if (!somePacked) package.packedBuffer.clear();

  // The buffers are sized even for an invalid package, and a valid one needs at least one file and
  // one group.
  if (!infoStart || package.files.empty() || package.groups.empty()) return ScanResult::Invalid;
  return ScanResult::Ok;
}

}  // namespace velu::package
