/*
 * Checks how entries of a package embedded in an executable are read back. The fixture stores a
 * built test package as Setup.exe, scans it, clears the log, and then extracts entries.
 * ExtractFile fills package.fileBuffer from the executable, decoding packed entries with jcalg1
 * and copying stored ones, then writes the target unless memoryOnly is set. FileBytes returns
 * exactly one entry's bytes, and LoadStoredBytes reads a byte range of a file into the buffer.
 * Each failure must return false, log one line and leave an older target file untouched.
 */
#include <gtest/gtest.h>

#include "core/log.h"
#include "jcalg1_encoder.h"
#include "package/extraction.h"
#include "package/package_reader.h"
#include "support/fake_platform.h"
#include "unit/package_test_payload.h"

namespace velu::package {
namespace {

using platform::Control;
using test::Packed;
using test::Stored;
using test::TestPackage;

constexpr const char* kExe = "C:\\Users\\u\\Downloads\\Setup.exe";
constexpr const char* kTarget = "C:\\JAWS\\Notepad.jss";

// Produces deterministic script-like text of exactly n bytes. Each step advances seed with a
// linear congruential update and picks a word from bits 16 to 18, since >> binds tighter than &.
// The last word may be cut short by resize.
std::string Text(std::size_t n, unsigned seed) {
  std::string s;
  const char* words[] = {"Script ", "SayLine ", "(", ")\r\n", "EndScript\r\n", "Let ", "x = ", "GetFocus ", "; "};
  while (s.size() < n) s += words[(seed = seed * 1103515245u + 12345u) >> 16 & 7];
  s.resize(n);
  return s;
}

// Compresses the data into a jcalg1 block and copies it into a string, so it can be packed into a
// test package or damaged byte by byte.
std::string Block(const std::string& data) {
  const auto block = jcalg1::Compress(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
  return {block.begin(), block.end()};
}

struct Extraction {
  test::FakePlatform fake;
  core::Log log{fake.ui};
  Package package;
  std::string scriptText = Text(3000, 1);
  std::string otherText = Text(500, 2);

  // Writes the package bytes at kExe, creates the target folder, requires a clean scan, and clears
  // the log so each test sees only its own extraction lines.
  void Load(const TestPackage& p) {
    fake.files.AddFile(kExe, p.Build().bytes);
    fake.files.AddFolder("C:\\JAWS");
    EXPECT_EQ(ScanPackage(package, fake.files, log, kExe), ScanResult::Ok);
    fake.ui.At(Control::LogList).lines.clear();
  }
  // A package with a packed script, a stored script and an empty file.
  void LoadStandard() {
    TestPackage p;
    p.files = {Packed(Block(scriptText), static_cast<std::int32_t>(scriptText.size()), "big.jss"),
               Stored(otherText, "small.jsm"), Stored("", "empty.ini")};
    Load(p);
  }
  bool Extract(std::size_t index, const std::string& to = kTarget, bool memoryOnly = false) {
    return ExtractFile(package, fake.files, log, &package.files[index], to, memoryOnly);
  }
  // Copies the first n bytes of the shared buffer; n must not exceed the buffer's size.
  std::string Buffer(std::size_t n) const { return {package.fileBuffer.begin(), package.fileBuffer.begin() + static_cast<std::ptrdiff_t>(n)}; }
  std::vector<std::string>& LogLines() { return fake.ui.At(Control::LogList).lines; }
};

struct ExtractFileTest : ::testing::Test, Extraction {};

TEST_F(ExtractFileTest, PackedAndStoredFilesComeOutAsTheirBytes) {
  LoadStandard();
  // The differing sizes prove that the first entry really goes through decoding.
  ASSERT_NE(package.files[0].size, package.files[0].packedSize);
  ASSERT_TRUE(Extract(0));
  EXPECT_EQ(fake.files.Content(kTarget), scriptText);
  ASSERT_TRUE(Extract(1, "C:\\JAWS\\small.jsm"));
  EXPECT_EQ(fake.files.Content("C:\\JAWS\\small.jsm"), otherText);
  // The second extraction replaced the first in the buffer.
  EXPECT_EQ(Buffer(otherText.size()), otherText);
}

// A file read in memory is exactly its bytes, whatever the buffer held before or holds beyond.
TEST_F(ExtractFileTest, FileBytesAreExactlyTheFile) {
  LoadStandard();
  const auto bytes = [&](std::size_t index) {
    const std::optional<std::vector<std::uint8_t>> got = FileBytes(package, fake.files, log, package.files[index]);
    return got ? std::optional<std::string>(std::string(got->begin(), got->end())) : std::nullopt;
  };
  EXPECT_EQ(bytes(0), scriptText);  // packed
  EXPECT_EQ(bytes(1), otherText);   // stored, after a longer file in the buffer
  EXPECT_EQ(bytes(2), "");
  fake.files.FailRead(kExe);
  EXPECT_EQ(bytes(1), std::nullopt);
}

TEST_F(ExtractFileTest, LogsWhereItReadsFrom) {
  LoadStandard();
  // Reads the 500-byte stored entry into memory only. The log must name the executable and its
  // folder, then the entry size, the executable's size and the entry's data offset.
  ASSERT_TRUE(Extract(1, kTarget, true));
  const auto size = fake.files.Query(kExe).size;
  EXPECT_EQ(LogLines(), (std::vector<std::string>{
                            " Loading in file : Setup.exe", " Path C:\\Users\\u\\Downloads\\",
                            " Loading 500/ " + std::to_string(size) + " bytes begining at " +
                                std::to_string(package.files[1].dataOffset)}));
}

TEST_F(ExtractFileTest, GrowsTheBufferForALargerFileAndSaysSo) {
  LoadStandard();
  package.fileBuffer.resize(10);
  ASSERT_TRUE(Extract(1, kTarget, true));
  // A 10-byte buffer grows to 501 bytes for the 500-byte stored entry, one more than the entry's
  // size, and the log reports the new size.
  EXPECT_EQ(LogLines().back(), "- Re-Allocate memory : 501");
  ASSERT_TRUE(Extract(0, kTarget, true));  // the unpacked size is met at decoding
  EXPECT_EQ(Buffer(scriptText.size()), scriptText);
}

TEST_F(ExtractFileTest, EmptyFileIsWrittenWithoutOpeningTheExecutable) {
  LoadStandard();
  fake.files.FailRead(kExe);
  // An empty entry needs no read, so an unreadable executable does not stop it.
  ASSERT_TRUE(Extract(2, "C:\\JAWS\\empty.ini"));
  EXPECT_EQ(fake.files.Content("C:\\JAWS\\empty.ini"), "");
}

TEST_F(ExtractFileTest, WritingReplacesTheWholeOldFile) {
  LoadStandard();
  // A longer old file at the target must not keep any of its tail beyond the new 500 bytes.
  fake.files.AddFile(kTarget, std::string(10000, 'o'));
  ASSERT_TRUE(Extract(1));
  EXPECT_EQ(fake.files.Content(kTarget), otherText);
}

TEST_F(ExtractFileTest, MemoryOnlyNeverTouchesTheDisk) {
  LoadStandard();
  const auto before = fake.files.Files();
  ASSERT_TRUE(Extract(0, "", true));
  EXPECT_EQ(fake.files.writes(), 0);
  EXPECT_EQ(fake.files.Files(), before);
}

TEST_F(ExtractFileTest, NoEntryIsASystemError) {
  LoadStandard();
  // A null entry fails at once and is reported in the progress list, not in the log list.
  EXPECT_FALSE(ExtractFile(package, fake.files, log, nullptr, "", true));
  EXPECT_EQ(fake.ui.At(Control::ProgressList).lines, std::vector<std::string>{"! Erreur sythème"});
}

// Every failure: false, its line, and an older file at the target left as it was.
TEST_F(ExtractFileTest, FailuresReportAndKeepTheOldFile) {
  struct Case {
    const char* what;
    std::function<void(Extraction&)> arrange;
    std::size_t entry;
    std::string line;
  };
  const Case cases[] = {
      {"executable gone", [](Extraction& f) { f.fake.files.Remove(kExe); }, 1, "! Can't access file !"},
      {"executable is a folder", [](Extraction& f) {
         f.fake.files.Remove(kExe);
         f.fake.files.AddFolder(kExe);
       }, 1, "! Can't access file !"},
      {"cannot open", [](Extraction& f) { f.fake.files.FailRead(kExe); }, 1, "! Can't access to file ! "},
      {"short read (failing medium)", [](Extraction& f) {
         // Reads stop 100 bytes into the stored entry, so the log reports 100 of its 500 bytes.
         f.fake.files.TruncateReadsAt(kExe, static_cast<std::uint64_t>(f.package.files[1].dataOffset) + 100);
       }, 1, "! Read error : 100/ 500 bytes"},
      {"disk full", [](Extraction& f) { f.fake.files.SetDiskFull(true); }, 1, " ! Error during save file"},
      {"read-only target", [](Extraction& f) { f.fake.files.FailWrite(kTarget); }, 0, " ! Error during save file"},
      {"corrupt packed data", [](Extraction& f) {
         std::string bytes = *f.fake.files.Content(kExe);
         // Flips bits in the byte 20 bytes into the packed block, which must make decoding fail.
         bytes[static_cast<std::size_t>(f.package.files[0].dataOffset) + 20] ^= '\x5A';
         f.fake.files.AddFile(kExe, bytes);
       }, 0, "! UnPack Error"},
  };
  for (const Case& c : cases) {
    Extraction f;
    f.LoadStandard();
    // Old content is placed at the target before each case so it can be checked after the failure.
    f.fake.files.AddFile(kTarget, "old content");
    c.arrange(f);
    EXPECT_FALSE(f.Extract(c.entry)) << c.what;
    EXPECT_EQ(f.LogLines().back(), c.line) << c.what;
    EXPECT_EQ(f.fake.files.Content(kTarget), "old content") << c.what;
  }
}

// A block that is truncated, claims another size than its record, or is not a block at all.
TEST_F(ExtractFileTest, BadBlocksFailToDecode) {
  const std::string good = Block(scriptText);
  const auto n = static_cast<std::int32_t>(scriptText.size());
  std::string otherSize = good;
  otherSize[2] = static_cast<char>(otherSize[2] + 1);
  // Each case pairs a block with the unpacked size its record gives: half a block, sizes one off
  // in either direction, a block whose byte at index 2 is raised by one, only two bytes, 40 bytes
  // of filler, and a record size of zero.
  const std::pair<std::string, std::int32_t> cases[] = {
      {good.substr(0, good.size() / 2), n}, {good, n + 1},     {good, n - 1},
      {otherSize, n},                       {"JC", n},         {std::string(40, 'x'), n},
      {good, 0},
  };
  for (const auto& [block, size] : cases) {
    TestPackage p;
    p.files = {Packed(block, size)};
    Extraction f;
    f.Load(p);
    EXPECT_FALSE(f.Extract(0, kTarget, true)) << block.size() << " " << size;
    EXPECT_EQ(f.LogLines().back(), "! UnPack Error");
  }
}

TEST(LoadStoredBytes, RefusesBytesOutsideTheFile) {
  test::FakePlatform fake;
  core::Log log{fake.ui};
  Package package;
  fake.files.AddFile(kExe, std::string(100, 'x'));
  // On a 100-byte file, the two numbers must be non-negative and add up to at most 100. So 100 and
  // 0, or 0 and 100, pass, while 101 and 0, or 1 and 100, fail.
  EXPECT_TRUE(LoadStoredBytes(package, fake.files, log, kExe, 100, 0));
  EXPECT_TRUE(LoadStoredBytes(package, fake.files, log, kExe, 0, 100));
  EXPECT_FALSE(LoadStoredBytes(package, fake.files, log, kExe, 101, 0));
  EXPECT_FALSE(LoadStoredBytes(package, fake.files, log, kExe, 1, 100));
  EXPECT_FALSE(LoadStoredBytes(package, fake.files, log, kExe, -1, 0));
  EXPECT_FALSE(LoadStoredBytes(package, fake.files, log, kExe, 10, -5));
  // Refused ranges must not grow the buffer beyond one byte more than the file's 100 bytes.
  EXPECT_LE(package.fileBuffer.size(), 101u);
}

}  // namespace
}  // namespace velu::package
