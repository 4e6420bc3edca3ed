// Writes package payloads byte by byte for the package tests, straight from the format's tables
// (its own scrambling, its own integers), so that a mistake shared with the packer cannot hide.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velu::test {

// The scrambling table, row by row, written out again on purpose.
inline std::uint8_t ScrambleByte(std::uint8_t b, std::size_t index) {
  switch (index % 4) {
    case 0: return static_cast<std::uint8_t>(((b >> 1) & 0x55) | ((b & 0x55) << 1));
    case 1: return static_cast<std::uint8_t>(((b >> 2) & 0x33) | ((b & 0x33) << 2));
    case 2: return static_cast<std::uint8_t>(((b >> 4) & 0x0F) | ((b & 0x0F) << 4));
    default: return static_cast<std::uint8_t>((b & 0x18) | ((b >> 5) & 0x07) | ((b & 0x07) << 5));
  }
}

// The marker as Windows-1252 bytes: "<([éé_ BeGin  DaTas _èè])>".
inline const std::string kMarkerBytes = "<([\xE9\xE9_ BeGin  DaTas _\xE8\xE8])>";

struct PayloadBytes {
  std::vector<std::uint8_t> bytes;

  PayloadBytes& Raw(const std::string& s) {
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  PayloadBytes& I32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    return *this;
  }
  PayloadBytes& Scrambled(const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) bytes.push_back(ScrambleByte(static_cast<std::uint8_t>(s[i]), i));
    return *this;
  }
  // A string field: length, then its scrambled Windows-1252 bytes.
  PayloadBytes& Str(const std::string& cp1252) {
    I32(static_cast<std::int32_t>(cp1252.size()));
    return Scrambled(cp1252);
  }
  std::size_t size() const { return bytes.size(); }
  std::string AsString() const { return {bytes.begin(), bytes.end()}; }
};

struct TestFile {
  std::string name = "a.jss", destination = "%JawsScriptPath%\\";
  std::int32_t group = 0, compileOrder = 0, flags = 0;
  std::string data;          // the file's bytes (stored scrambled) ...
  std::string packed;        // ... or, when not empty, a JCALG1 block stored as is
  std::int32_t size = -1;    // -1: data's size
};

inline TestFile Stored(std::string data, std::string name = "a.jss") {
  TestFile f;
  f.name = std::move(name);
  f.data = std::move(data);
  return f;
}
inline TestFile Packed(std::string block, std::int32_t size, std::string name = "p.jss") {
  TestFile f;
  f.name = std::move(name);
  f.packed = std::move(block);
  f.size = size;
  return f;
}

// A whole installer: a stub, LF, marker, LF, info, groups, records.
struct TestPackage {
  std::string stub = "MZ\x90\x00 this program cannot be run in DOS mode\r\n";
  std::int32_t creationDate = 1764585000;  // 01/12/2025 10:30:00
  std::vector<std::string> info = {"Bloc-notes", "11", "Windows 11", "2024", "Notepad", "1.2", "Auteur",
                                   "a@example.org", "", "", "Label", "https://example.org/"};
  std::int32_t flags = 0;
  std::string passwordHash, reserved, comments;
  std::vector<std::pair<std::string, std::string>> groups = {{"2024", "notepad;bloc-notes"}};
  std::vector<TestFile> files = {Stored("Script SayLine ()\r\nEndScript\r\n")};

  PayloadBytes Build() const {
    PayloadBytes b;
    b.Raw(stub).Raw("\n").Raw(kMarkerBytes).Raw("\n").I32(creationDate);
    for (const std::string& s : info) b.Str(s);
    b.I32(flags).Str(passwordHash).Str(reserved).Str(comments);
    for (const auto& [name, alias] : groups) b.Str(name).Str(alias);
    b.I32(0);
    for (const TestFile& f : files) {
      b.Str(f.name).Str(f.destination).I32(f.group).I32(f.compileOrder);
      const std::int32_t size = f.size >= 0 ? f.size : static_cast<std::int32_t>(f.data.size());
      b.I32(size).I32(f.packed.empty() ? static_cast<std::int32_t>(f.data.size())
                                       : static_cast<std::int32_t>(f.packed.size()));
      b.I32(f.flags);
      if (f.packed.empty()) b.Scrambled(f.data);
      else b.Raw(f.packed);
    }
    return b;
  }
};

// A minimal PE32+ header whose security directory is (address, size).
inline std::string PeStub(std::uint32_t address, std::uint32_t size, std::uint16_t magic = 0x20B) {
  std::string s(0x200, '\0');
  s[0] = 'M', s[1] = 'Z';
  const auto put = [&](std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
  };
  put(0x3C, 0x80, 4);
  s[0x80] = 'P', s[0x81] = 'E';
  const std::size_t optional = 0x80 + 24;
  const bool plus = magic == 0x20B;
  put(0x80 + 4 + 16, plus ? 0xF0 : 0xE0, 2);  // SizeOfOptionalHeader
  put(optional, magic, 2);
  put(optional + (plus ? 108 : 92), 16, 4);  // NumberOfRvaAndSizes
  const std::size_t security = optional + (plus ? 112 : 96) + 4 * 8;
  put(security, address, 4);
  put(security + 4, size, 4);
  return s;
}

}  // namespace velu::test
