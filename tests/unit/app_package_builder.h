// Builds an installer image in memory for start-up tests: a stand-in program image followed by
// a package (marker line, description, groups, file records with scrambled data).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/text.h"
#include "package/package.h"
#include "package/package_reader.h"

namespace velu::test {

// One file record. name and destination are written as strings, and group, compileOrder and flags
// as 32-bit integers.
struct BuiltFile {
  std::string name, destination;
  std::int32_t group = 0, compileOrder = 0, flags = 0;
  std::string bytes;  // stored scrambled
};

struct PackageBuilder {
  package::PackageInfo info;
  std::vector<package::ScriptGroup> groups;
  std::vector<BuiltFile> files;

  // Lays out, in the reader's order: image, marker line, creation date, twelve strings, flags,
  // three strings, group pairs ended by an empty name, then the file records.
  std::string Build() const {
    std::string out = "MZ stand-in program image\n";
    out += '\n' + package::PackageMarker() + '\n';
    Int(out, info.creationDate);
    for (const std::string* s : {&info.applicationName, &info.applicationVersion, &info.recommendedWith,
                                 &info.recommendedJaws, &info.scriptName, &info.scriptVersion,
                                 &info.author, &info.contact, &info.authorSite, &info.applicationSite,
                                 &info.creationLabel, &info.updateSiteUrl})
      Str(out, *s);
    Int(out, info.packageFlags);
    for (const std::string* s : {&info.passwordHash, &info.reserved, &info.comments}) Str(out, *s);
    for (const package::ScriptGroup& g : groups) {
      Str(out, g.name);
      Str(out, g.alias);
    }
    Str(out, "");
    for (const BuiltFile& f : files) {
      Str(out, f.name);
      Str(out, f.destination);
      const auto size = static_cast<std::int32_t>(f.bytes.size());
      // The byte count is written twice, in the two size slots of the record.
      for (std::int32_t n : {f.group, f.compileOrder, size, size, f.flags}) Int(out, n);
      out += Scrambled(f.bytes);
    }
    return out;
  }

 private:
  // Little-endian 32-bit: 258 gives bytes 02 01 00 00.
  static void Int(std::string& out, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((u >> shift) & 0xFF));
  }
  // Gets the stored form by running the reader's Unscramble over the plain bytes; this holds only
  // while Unscramble applied twice returns its input.
  static std::string Scrambled(const std::string& bytes) {
    std::vector<std::uint8_t> b(bytes.begin(), bytes.end());
    package::Unscramble(b.data(), static_cast<std::int64_t>(b.size()));
    return std::string(b.begin(), b.end());
  }
  static void Str(std::string& out, const std::string& utf8) {
    // The length prefix counts CP1252 bytes and is not scrambled: "é" is two UTF-8 bytes but a
    // length of 1.
    const std::string cp = text::Utf8ToCp1252Lossy(utf8);
    Int(out, static_cast<std::int32_t>(cp.size()));
    out += Scrambled(cp);
  }
};

// A WAV header of `total` bytes whose byte rate (offset 28) is `byteRate`.
inline std::string Wav(std::uint32_t byteRate, std::size_t total) {
  std::string wav = "RIFF....WAVEfmt ";
  wav.resize(28, '\0');
  for (int shift = 0; shift < 32; shift += 8) wav.push_back(static_cast<char>((byteRate >> shift) & 0xFF));
  // Bytes past the byte rate are filled with 0x01. A total under 32 is cut back afterwards, so
  // total 30 keeps only two bytes of the rate.
  wav.resize(total < 32 ? 32 : total, '\x01');
  if (total < 32) wav.resize(total);
  return wav;
}

}  // namespace velu::test
