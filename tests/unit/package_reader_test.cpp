/*
 * Tests the installer's package reader against payloads built in memory: each test stores an
 * executable's bytes in a fake file system through Reader, runs ScanPackage, then checks the
 * parsed Package, the scan's log lines and, where asked, what ExtractFile and AskPackagePassword
 * do with the result. Payloads come either from TestPackage, whose Build lays out stub, marker,
 * info, groups and records, or byte by byte through PayloadBytes. Many tests take a built payload
 * as a string and splice altered or damaged bytes in at offsets computed from the layout. Each
 * case makes a fresh Reader, so its fake platform, log and package start from their defaults.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/log.h"
#include "package/extraction.h"
#include "package/package_reader.h"
#include "session/preselection.h"
#include "package/password.h"
#include "support/fake_platform.h"
#include "unit/package_test_payload.h"

namespace velu::package {
namespace {

using platform::Control;
using test::FakePlatform;
using test::PayloadBytes;
using test::Packed;
using test::Stored;
using test::TestFile;
using test::TestPackage;

// Path where every Reader stores the payload; the first log line of a scan quotes it.
constexpr const char* kExe = "C:\\Users\\u\\Downloads\\Setup.exe";

// Bundles a fake platform, a log writing to its UI and the Package to fill; Scan stores the bytes
// at kExe before calling ScanPackage, and LogLines reads back what the log put into the fake log
// list.
struct Reader {
  FakePlatform fake;
  core::Log log{fake.ui};
  Package package;

  ScanResult Scan(const std::vector<std::uint8_t>& bytes) {
    fake.files.AddFile(kExe, bytes);
    return ScanPackage(package, fake.files, log, kExe);
  }
  ScanResult Scan(const TestPackage& p) { return Scan(p.Build().bytes); }
  std::vector<std::string>& LogLines() { return fake.ui.At(Control::LogList).lines; }
};

// A file list that is never on screen, so the password prompt gets a view with nothing to refresh.
class NoView final : public FileListView {
 public:
  bool IsFilePageCurrent() override { return false; }
  void RefillFileList() override {}
};

TEST(Unscramble, MatchesTheFormatsExampleAndIsItsOwnInverse) {
  std::uint8_t abcd[] = {'a', 'b', 'c', 'd'};
  Unscramble(abcd, 4);
  EXPECT_EQ(std::vector<std::uint8_t>(abcd, abcd + 4), (std::vector<std::uint8_t>{0x92, 0x98, 0x36, 0x83}));
  Unscramble(abcd, 4);
  EXPECT_EQ(std::string(abcd, abcd + 4), "abcd");

  // Every byte value at every position class, against the table written out in the test.
  std::vector<std::uint8_t> all(1024);
  // Byte i holds i / 4, so each of the 256 values sits at four consecutive indexes, one for each
  // index % 4 class; value 1, for example, sits at indexes 4 to 7.
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint8_t>(i / 4);
  std::vector<std::uint8_t> scrambled = all;
  Unscramble(scrambled.data(), static_cast<std::int64_t>(scrambled.size()));
  // The index is printed on failure so a wrong row of the table can be found.
  for (std::size_t i = 0; i < all.size(); ++i) ASSERT_EQ(scrambled[i], test::ScrambleByte(all[i], i)) << i;
  // A second pass must restore the input, since each of the four rows swaps bit groups and so
  // undoes itself.
  Unscramble(scrambled.data(), static_cast<std::int64_t>(scrambled.size()));
  EXPECT_EQ(scrambled, all);

  Unscramble(nullptr, 4);  // nothing to do, nothing happens
  std::uint8_t one = 0x12;
  // A negative length must leave the byte untouched.
  Unscramble(&one, -1);
  EXPECT_EQ(one, 0x12);
}

TEST(PackageMarker, IsTheWindows1252Line) { EXPECT_EQ(PackageMarker(), test::kMarkerBytes); }

// A payload written byte for byte from the format's tables, not by our packer: the marker is
// found as Windows-1252 bytes, texts come out as UTF-8, the stored file unscrambles, and a
// password holding "é" unlocks (its digest is taken over the Windows-1252 bytes).
TEST(ScanPackage, ReadsAPayloadWrittenByteByByte) {
  PayloadBytes b;
  b.Raw("MZ stub\r\n");
  // An LF, the marker line as raw bytes, then another LF, with no line end inside the marker.
  b.Raw("\n").Raw("\x3C\x28\x5B\xE9\xE9\x5F\x20\x42\x65\x47\x69\x6E\x20\x20\x44\x61\x54\x61\x73\x20\x5F\xE8\xE8\x5D\x29\x3E").Raw("\n");
  // infoAt is the offset just past the marker's LF; the log must report it as the Info Section.
  const std::size_t infoAt = b.size();
  b.I32(1764585000);
  // Each string field is a 32-bit little-endian length followed by that many scrambled bytes.
  b.I32(4).Raw("\x92\x98\x36\x83");                 // "abcd", scrambled as the format's example
  // Twelve info strings in all; their order decides the field each fills, so "Notepad" in fifth
  // place becomes scriptName and "Label" in eleventh becomes creationLabel.
  for (const char* s : {"11", "Windows 11", "2024", "Notepad", "1.2"}) b.Str(s);
  b.Str("\xC9lise");                                // "Élise" in Windows-1252
  for (const char* s : {"c", "", "", "Label", ""}) b.Str(s);
  // Package flags 0x01 | 0x20, read back as 0x21.
  b.I32(0x01 | 0x20);
  b.Str("0258f09fc84fdf02184d56645f987661");       // MD5 of "Cl\xE9" (Windows-1252)
  // An empty reserved string, then comments whose LF must come back unchanged.
  b.Str("").Str("Ligne 1\nLigne 2");
  // Two groups as name and alias pairs; the 0 written where a further name's length would go ends
  // the group list.
  b.Str("2024").Str("notepad;bloc-notes").Str("2020").Str("notepad").I32(0);
  // sectionAt is the first record's offset, logged as the File Section.
  const std::size_t sectionAt = b.size();
  // Record fields in order: name, destination, group 1, compile order 3, size 4, packed size 4,
  // flags 0x820, then the four scrambled data bytes.
  b.Str("Notepad.jss").Str("%JawsScriptPath%\\").I32(1).I32(3).I32(4).I32(4).I32(0x820).Raw("\x92\x98\x36\x83");
  // Group -2 with no data; it must read back as kStartupSoundGroup.
  b.Str("Welcome.wav").Str("%JawsScriptPath%\\").I32(-2).I32(0).I32(0).I32(0).I32(0);

  Reader r;
  ASSERT_EQ(r.Scan(b.bytes), ScanResult::Ok);
  const PackageInfo& info = r.package.info;
  EXPECT_EQ(info.creationDate, 1764585000);
  EXPECT_EQ(info.applicationName, "abcd");
  EXPECT_EQ(info.scriptName, "Notepad");
  EXPECT_EQ(info.author, "\xC3\x89lise");  // UTF-8 now
  EXPECT_EQ(info.creationLabel, "Label");
  EXPECT_EQ(info.packageFlags, 0x21);
  EXPECT_EQ(info.comments, "Ligne 1\nLigne 2");
  ASSERT_EQ(r.package.groups.size(), 2u);
  EXPECT_EQ(r.package.groups[1].name, "2020");
  EXPECT_EQ(r.package.groups[0].alias, "notepad;bloc-notes");
  ASSERT_EQ(r.package.files.size(), 2u);
  const FileEntry& f = r.package.files[0];
  EXPECT_EQ(f.group, 1);
  EXPECT_EQ(f.compileOrder, 3);
  EXPECT_EQ(f.flags, 0x820);
  // Has tests a bit of flags, so 0x820 must include the Protected bit.
  EXPECT_TRUE(f.Has(file_flags::Protected));
  EXPECT_EQ(r.package.files[1].group, kStartupSoundGroup);
  // The package's default for the restart at the end of a run (RestartJawsDefault).
  EXPECT_EQ(session::PreselectedRestart(r.package), jaws::RestartChoice::AskIfRunning);

  // Nine lines: the file and its size, both section offsets, two lines per record, and a closing
  // empty line.
  const auto& lines = r.LogLines();
  EXPECT_EQ(lines[0], std::string("* File Scan : ") + kExe);
  EXPECT_EQ(lines[1], "  Size : " + std::to_string(b.size()) + " bytes");
  EXPECT_EQ(lines[2], "- Info Section at : " + std::to_string(infoAt));
  EXPECT_EQ(lines[3], "- File Section at : " + std::to_string(sectionAt));
  EXPECT_EQ(lines[4], "- Notepad.jss To %JawsScriptPath%\\");
  EXPECT_EQ(lines[5], "  Size=4bytes  PackSize=4bytes");
  EXPECT_EQ(lines[6], "- Welcome.wav To %JawsScriptPath%\\");
  EXPECT_EQ(lines[7], "  Size=0bytes  PackSize=0bytes");
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines.size(), 9u);

  // Extraction unscrambles the stored bytes into fileBuffer.
  ASSERT_TRUE(ExtractFile(r.package, r.fake.files, r.log, &f, "", true));
  EXPECT_EQ(std::string(r.package.fileBuffer.begin(), r.package.fileBuffer.begin() + 4), "abcd");

  NoView view;
  // The fake UI answers the password prompt with this UTF-8 text.
  r.fake.ui.textAnswers = {"Cl\xC3\xA9"};  // typed "Clé"
  AskPackagePassword(r.package, r.fake.ui, r.fake.crypto, r.fake.clock, view, {});
  EXPECT_TRUE(r.package.unlocked);
  // No message means the prompt accepted the answer without showing an error.
  EXPECT_TRUE(r.fake.ui.messages.empty());
}

TEST(ScanPackage, WithoutMarkerLogsOnlyTheFileAndItsSize) {
  Reader r;
  const std::string bytes = "MZ just a program\n<([ not a marker\n";
  // The text holds a near miss of the marker, so the scan fails and the log stops after the size
  // line.
  EXPECT_EQ(r.Scan(std::vector<std::uint8_t>(bytes.begin(), bytes.end())), ScanResult::Invalid);
  EXPECT_EQ(r.LogLines(), (std::vector<std::string>{std::string("* File Scan : ") + kExe,
                                                    "  Size : " + std::to_string(bytes.size()) + " bytes"}));
}

TEST(ScanPackage, MissingExecutableIsInvalid) {
  Reader r;
  Package p;
  // This path was never added to the fake files, so only the first log line is written.
  EXPECT_EQ(ScanPackage(p, r.fake.files, r.log, "C:\\nowhere\\Setup.exe"), ScanResult::Invalid);
  EXPECT_EQ(r.LogLines().size(), 1u);
}

// The marker must be a whole line; a line ends at CR, LF, CR LF or NUL.
TEST(ScanPackage, MarkerIsRecognisedOnlyAsAWholeLine) {
  // before and after replace the two LFs that Build puts around the marker; found says whether the
  // scan must succeed.
  struct Case {
    std::string before, after;
    bool found;
  } cases[] = {
      {"\n", "\n", true},        {"\r", "\r\n", true},     {std::string(1, '\0'), std::string(1, '\0'), true},
      {"\r\n", "\r", true},      {"\nx", "\n", false},     {"\n", "x\n", false},
      {"\n", " \n", false},      {" \n", "\n", true},  // a blank ends the line before, not the marker's
  };
  for (const Case& c : cases) {
    TestPackage p;
    PayloadBytes good = p.Build();
    // Rebuild with the chosen line ends around the marker.
    const std::string all = good.AsString();
    const std::string plain = "\n" + test::kMarkerBytes + "\n";
    const std::size_t at = all.find(plain);
    ASSERT_NE(at, std::string::npos);
    // Splice the marker back in with the chosen line ends, keeping every byte before and after it.
    const std::string bytes = all.substr(0, at) + c.before + test::kMarkerBytes + c.after + all.substr(at + plain.size());
    Reader r;
    const ScanResult result = r.Scan(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    EXPECT_EQ(result == ScanResult::Ok, c.found) << "before=" << c.before.size() << " after=" << c.after;
    if (c.found) {
      EXPECT_EQ(r.package.info.applicationName, "Bloc-notes");
      // Info begins after the line end that follows the marker: for before "\r" and after "\r\n"
      // it is at + 1 + 26 + 2, 26 being the marker's length.
      EXPECT_EQ(r.LogLines()[2], "- Info Section at : " + std::to_string(at + c.before.size() + 26 + c.after.size()));
    }
  }
}

TEST(ScanPackage, FindsAMarkerCutByTheReadChunks) {
  // The stub is stubSize bytes and its LF follows, so the marker fills stubSize + 1 to stubSize +
  // 26; the sizes put the marker's first byte, last byte or closing LF on, just before or just
  // after a multiple of 65536.
  for (std::size_t stubSize : {65536u - 30u, 65536u - 27u, 65536u - 26u, 65536u - 1u, 65536u, 2u * 65536u - 13u}) {
    TestPackage p;
    p.stub = "MZ" + std::string(stubSize - 2, 'x');
    Reader r;
    EXPECT_EQ(r.Scan(p), ScanResult::Ok) << stubSize;
    // Info sits at stubSize + 28: the stub, one LF, 26 marker bytes, one LF.
    EXPECT_EQ(r.LogLines()[2], "- Info Section at : " + std::to_string(stubSize + 28)) << stubSize;
  }
}

TEST(ScanPackage, NeedsAGroupAndAFile) {
  TestPackage noGroup;
  noGroup.groups.clear();
  TestPackage noFile;
  noFile.files.clear();
  Reader a, b;
  // With no groups, only the closing 0 of the group list remains before the records.
  EXPECT_EQ(a.Scan(noGroup), ScanResult::Invalid);
  EXPECT_EQ(a.package.files.size(), 1u);  // read, but not enough
  EXPECT_EQ(b.Scan(noFile), ScanResult::Invalid);
}

TEST(ScanPackage, EmptyAndNegativeStringLengthsReadAsEmpty) {
  TestPackage p;
  PayloadBytes b = p.Build();
  // Replace the first info string ("Bloc-notes") by a negative length.
  const std::string all = b.AsString();
  // Skip the marker, its LF (1) and the creation date (4) to reach the first info string's length
  // field.
  const std::size_t at = all.find(test::kMarkerBytes) + 26 + 1 + 4;
  // Replace the 4-byte length and the 10 bytes of "Bloc-notes" with a length of -1 and no bytes
  // after it.
  std::string bytes = all.substr(0, at) + std::string("\xFF\xFF\xFF\xFF", 4) + all.substr(at + 4 + 10);
  Reader r;
  ASSERT_EQ(r.Scan(std::vector<std::uint8_t>(bytes.begin(), bytes.end())), ScanResult::Ok);
  EXPECT_EQ(r.package.info.applicationName, "");
  // The next field still reads "11", so a negative length consumes no bytes.
  EXPECT_EQ(r.package.info.applicationVersion, "11");
}

TEST(ScanPackage, TextEndsAtItsFirstNul) {
  TestPackage p;
  // The length counts all 9 bytes; the scan must still succeed, so the bytes after the NUL are
  // skipped while only "Bloc" is kept.
  p.info[0] = std::string("Bloc\0junk", 9);
  Reader r;
  ASSERT_EQ(r.Scan(p), ScanResult::Ok);
  EXPECT_EQ(r.package.info.applicationName, "Bloc");
}

TEST(ScanPackage, BuffersFollowTheLargestStoredBytes) {
  TestPackage stored;
  stored.files = {Stored(std::string(100, 'a')), Stored(std::string(40, 'b'), "b.jss")};
  Reader a;
  ASSERT_EQ(a.Scan(stored), ScanResult::Ok);
  // The largest stored data is 100 bytes, and the buffer is 2 bytes longer.
  EXPECT_EQ(a.package.fileBuffer.size(), 102u);
  EXPECT_TRUE(a.package.packedBuffer.empty());

  // A packed record counts with its stored bytes; its unpacked size is only a claim, met when it
  // is extracted.
  TestPackage packed;
  packed.files = {Stored(std::string(10, 'a')), Packed(std::string(30, 'J'), 5000)};
  Reader b;
  ASSERT_EQ(b.Scan(packed), ScanResult::Ok);
  // Both buffers take 30 + 2 from the packed block's stored bytes, not from the claimed 5000.
  EXPECT_EQ(b.package.fileBuffer.size(), 32u);
  EXPECT_EQ(b.package.packedBuffer.size(), 32u);
}

TEST(ScanPackage, GroupOutsideTheListIsKept) {
  TestPackage p;
  p.files.push_back(Stored("x", "x.jss"));
  p.files.back().group = 7;
  Reader r;
  ASSERT_EQ(r.Scan(p), ScanResult::Ok);
  // Group 7 points past the single group, yet the record keeps it unchanged.
  EXPECT_EQ(r.package.files[1].group, 7);
}

// Damaged or hostile payloads: the damage message, never a crash, a hang or a large allocation.
TEST(ScanPackage, RejectsDamagedRecords) {
  struct Case {
    const char* what;
    std::function<void(std::string&, std::size_t section)> damage;
  };
  // Overwrites four bytes at at with v in little-endian order, the same layout as
  // PayloadBytes::I32.
  const auto put32 = [](std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
  };
  // Offsets inside the first record: name length at 0 ("a.jss": 5 bytes), destination length at
  // 9 (17 bytes), group 30, order 34, size 38, packed size 42, flags 46, data 50.
  const Case cases[] = {
      {"name longer than the file", [&](std::string& s, std::size_t r) { put32(s, r, 0x7FFFFFF0); }},
      {"name longer than the cap", [&](std::string& s, std::size_t r) { put32(s, r, (1u << 20) + 1); }},
      {"destination runs past the end", [&](std::string& s, std::size_t r) { put32(s, r + 9, 5000); }},
      {"negative size", [&](std::string& s, std::size_t r) { put32(s, r + 38, 0xFFFFFFF0); }},
      {"negative packed size", [&](std::string& s, std::size_t r) { put32(s, r + 42, 0x80000000); }},
      {"both negative and equal", [&](std::string& s, std::size_t r) {
         put32(s, r + 38, 0xFFFFFFFF);
         put32(s, r + 42, 0xFFFFFFFF);
       }},
      {"data past the end", [&](std::string& s, std::size_t r) {
         put32(s, r + 38, 5000);
         put32(s, r + 42, 5000);
       }},
      {"record cut short", [&](std::string& s, std::size_t) { s += std::string("\x05\x00\x00", 3); }},
      {"only a name at the end", [&](std::string& s, std::size_t) { s += std::string("\x01\x00\x00\x00" "a", 5); }},
      {"group list runs past the end", [&](std::string& s, std::size_t r) { s.resize(r - 6); }},
  };
  for (const Case& c : cases) {
    TestPackage p;
    std::string bytes = p.Build().AsString();
    PayloadBytes head = p.Build();
    TestPackage noFiles = p;
    noFiles.files.clear();
    // A package without records ends where the first record would start, so its size is that
    // record's offset.
    const std::size_t section = noFiles.Build().size();
    // Each damage edits the bytes relative to that offset or appends to them; section - 6 drops
    // the 0 that closes the group list and the last two bytes of the alias before it.
    c.damage(bytes, section);
    Reader r;
    EXPECT_EQ(r.Scan(std::vector<std::uint8_t>(bytes.begin(), bytes.end())), ScanResult::Invalid) << c.what;
    // No buffer may grow past the file's size plus 2, whatever the damaged fields claim.
    EXPECT_LE(r.package.fileBuffer.size(), bytes.size() + 2) << c.what;
  }
}

TEST(ScanPackage, RejectsNamesThatLeaveTheirFolder) {
  const std::pair<std::string, std::string> cases[] = {
      {"..", "%JawsScriptPath%\\"},          {"a\\b.jss", "%JawsScriptPath%\\"},
      {"a/b.jss", "%JawsScriptPath%\\"},     {"C:b.jss", "%JawsScriptPath%\\"},
      {"", "%JawsScriptPath%\\"},            {"a.jss", "%JawsScriptPath%\\..\\..\\Windows\\"},
      {"a.jss", "%User%\\ .. \\x\\"},
  };
  for (const auto& [name, destination] : cases) {
    TestPackage p;
    p.files[0].name = name;
    p.files[0].destination = destination;
    Reader r;
    EXPECT_EQ(r.Scan(p), ScanResult::Invalid) << name << " " << destination;
  }
  TestPackage fine;
  fine.files[0].name = "a..b.jss";  // dots inside a name are fine
  Reader r;
  EXPECT_EQ(r.Scan(fine), ScanResult::Ok);
}

TEST(ScanPackage, SizesAtTheTopOfTheRangeDoNotOverflow) {
  TestPackage p;
  // A 4-byte block claiming the largest int32 size.
  p.files = {Packed("JC??", 0x7FFFFFFF)};
  Reader r;
  ASSERT_EQ(r.Scan(p), ScanResult::Ok);
  EXPECT_EQ(r.package.files[0].size, 0x7FFFFFFF);
  // The scan sizes the buffer from the stored bytes, 4 + 2, not from the claimed size.
  EXPECT_EQ(r.package.fileBuffer.size(), 6u);
  // The block's own header does not claim that size: refused before anything that large is made.
  EXPECT_FALSE(ExtractFile(r.package, r.fake.files, r.log, &r.package.files[0], "", true));
  EXPECT_LT(r.package.fileBuffer.size(), 1000u);
}

TEST(ScanPackage, StopsAtTheCertificateTableOfASignedInstaller) {
  const std::string certificate = std::string("\x30\x82\x05\x00\x00\x02\x02\x00", 8) + std::string(300, '\x42');
  // 0x20B makes PeStub write the PE32+ optional header, 0x10B the PE32 one, which moves the
  // security directory.
  for (std::uint16_t magic : {std::uint16_t{0x20B}, std::uint16_t{0x10B}}) {
    for (std::size_t lastDataSize : {1u, 2u, 7u, 8u, 13u}) {
      TestPackage p;
      // The last file ends with zero bytes: they are data, not padding.
      p.files.push_back(Stored(std::string(lastDataSize, '\0'), "z.bin"));
      p.stub = test::PeStub(0, 0, magic);
      const std::size_t unsignedSize = p.Build().size();
      // Round up to a multiple of 8 for the table: a 1003-byte payload gets 5 zero bytes and the
      // table starts at 1008, while a size already a multiple of 8 gets none.
      const std::size_t padding = (8 - unsignedSize % 8) % 8;
      const std::size_t table = unsignedSize + padding;
      // PeStub always returns 0x200 bytes, so rebuilding with the real directory leaves the
      // payload's size and the table's offset unchanged.
      p.stub = test::PeStub(static_cast<std::uint32_t>(table), static_cast<std::uint32_t>(certificate.size()), magic);
      const std::string bytes = p.Build().AsString() + std::string(padding, '\0') + certificate;

      Reader r;
      ASSERT_EQ(r.Scan(std::vector<std::uint8_t>(bytes.begin(), bytes.end())), ScanResult::Ok)
          << magic << " " << lastDataSize;
      ASSERT_EQ(r.package.files.size(), 2u);
      // All of z.bin's zero bytes must come back, even though zero padding follows them.
      ASSERT_TRUE(ExtractFile(r.package, r.fake.files, r.log, &r.package.files[1], "", true));
      EXPECT_EQ(std::string(r.package.fileBuffer.begin(), r.package.fileBuffer.begin() + static_cast<std::ptrdiff_t>(lastDataSize)),
                std::string(lastDataSize, '\0'));
    }
  }
  // Without the directory the certificate would be taken for a record: the package is damaged.
  TestPackage p;
  const std::string bytes = p.Build().AsString() + certificate;
  Reader r;
  EXPECT_EQ(r.Scan(std::vector<std::uint8_t>(bytes.begin(), bytes.end())), ScanResult::Invalid);
}

TEST(ScanPackage, IgnoresASecurityDirectoryInsideTheImage) {
  // A signed stub (certificate before the payload) or a directory past the end changes nothing.
  for (std::uint32_t address : {0x100u, 0x7FFFFFF0u}) {
    TestPackage p;
    // Address 0x100 lies inside the 0x200-byte stub, and 0x7FFFFFF0 lies past the end of the file.
    p.stub = test::PeStub(address, 16);
    Reader r;
    ASSERT_EQ(r.Scan(p), ScanResult::Ok) << address;
    EXPECT_EQ(r.package.files.size(), 1u);
  }
}

}  // namespace
}  // namespace velu::package
