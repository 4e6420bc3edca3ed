/*
 * Exercises the velupack tool and the pieces it is built from: manifest parsing and its error
 * messages, payload building, reading a built payload back with the installer's own package
 * reader, and the build, inspect, verify, extract, init and help commands run through the shared
 * Velupack helper. Most tests make a TempDir of source files (Sources adds a fixed set), write a
 * manifest, often kGood altered by Edit or Destination, and then check the exit code, the text on
 * stdout and stderr, and the files left on disk. Round trips load the built bytes into a
 * FakePlatform file system under kExe and scan them as the installer would. Tests whose bytes
 * depend on the build date fix SOURCE_DATE_EPOCH with ScopedEpoch. The console decoder and the
 * README's sample manifest are checked at the end.
 */
#include <gtest/gtest.h>

#include <nettle/sha2.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "builder.h"
#include "commands.h"
#include "console_text.h"
#include "core/log.h"
#include "core/text.h"
#include "host_files.h"
#include "manifest.h"
#include "md5.h"
#include "package/extraction.h"
#include "package/package_reader.h"
#include "package/password.h"
#include "support/fake_platform.h"
#include "support/fixtures.h"
#include "unit/package_test_payload.h"
#include "unit/velupack_support.h"

namespace velu::velupack {
namespace {

namespace fs = std::filesystem;
using package::ScanResult;

// The name under which the round-trip tests register installer bytes in the fake file system;
// ScanPackage and ExtractFile are given the same name, so it only has to match itself, not a real
// path.
constexpr const char* kExe = "C:\\Setup.exe";

// Thin wrappers so tests can pass fs::path values to the string-based test readers.
std::vector<std::uint8_t> FileBytes(const fs::path& p) { return test::ReadBytes(p.string()); }
std::string FileText(const fs::path& p) { return test::ReadText(p.string()); }

// Parses the example manifest from the source tree. On failure it returns a default Manifest
// rather than aborting, so callers must check what they need, as the round trip does with its
// group count.
Manifest ParseExample() {
  const fs::path path = test::SourcePath("examples/notepad.ini");
  std::vector<std::string> errors;
  auto m = ParseManifest(path, test::ReadText(path.string()), 0, errors);
  // EXPECT rather than ASSERT because this helper returns a value; the first error is printed and
  // the test goes on to fail on the empty manifest.
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
  return m ? *m : Manifest{};
}

using test_support::Ran;
using test_support::TempDir;
using test_support::Velupack;

// SOURCE_DATE_EPOCH for the length of a test.
struct ScopedEpoch {
  // The third argument of 1 makes setenv replace any value already set. The destructor removes the
  // variable rather than restoring an earlier value.
  explicit ScopedEpoch(const char* value) { ::setenv("SOURCE_DATE_EPOCH", value, 1); }
  ~ScopedEpoch() { ::unsetenv("SOURCE_DATE_EPOCH"); }
};

// The explicit length 16 is needed because the literal holds NUL bytes: without it the string
// would end at the first '\0' after "RIFF\x24". With the 20 zero bytes appended the whole header
// is 16 + 20 = 36 bytes, starting with the RIFF and WAVE tags that the startup sound check looks
// for.
const std::string kWave = std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + std::string(20, '\0');

// Checks velupack's own MD5 against two published digests and against the digest the fake
// platform's crypto computes.
TEST(Md5, KnownDigestsAndTheSystemsDigestAgree) {
  // The standard MD5 test vectors for empty input and for "abc"; the empty case passes a null
  // pointer with length 0, which Md5Hex must accept.
  EXPECT_EQ(Md5Hex(nullptr, 0), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Hex(reinterpret_cast<const std::uint8_t*>("abc"), 3), "900150983cd24fb0d6963f7d28e17f72");
  test::FakeCrypto system;
  std::vector<std::uint8_t> bytes;
  // Lengths 0 to 299 are compared, which crosses several 64-byte MD5 blocks and the padding edge
  // at 55 and 56 bytes. Each byte is n * 37 + 11 cut to 8 bits, so the contents vary from one
  // length to the next.
  for (int n = 0; n < 300; ++n) {
    // The comparison runs before the push, so the first round hashes an empty vector whose data()
    // may be null.
    EXPECT_EQ(Md5Hex(bytes.data(), bytes.size()), system.Md5Hex(bytes.data(), bytes.size())) << n;
    bytes.push_back(static_cast<std::uint8_t>(n * 37 + 11));
  }
}

// The sample pack built by velupack reads back with the installer's reader to exactly the
// manifest's data, and every file extracts to its source bytes; signed or not.
TEST(VelupackRoundTrip, ExamplePackReadsBackExactly) {
  // The example must have exactly two groups; if it failed to parse, ParseExample returns an empty
  // manifest and this stops the test here.
  const Manifest m = ParseExample();
  ASSERT_EQ(m.groups.size(), 2u);
  std::vector<std::vector<std::uint8_t>> contents;
  for (const ManifestFile& f : m.files) contents.push_back(FileBytes(f.source));
  std::vector<BuiltFile> built;
  // The optional out-parameter receives one BuiltFile per manifest file, with its original and
  // packed sizes.
  const std::vector<std::uint8_t> payload = BuildPayload(m, contents, &built);

  bool sawStored = false, sawPacked = false;
  // A file whose packed size equals its size is taken as stored. The example must contain both
  // kinds so that both extraction paths are tested.
  for (const BuiltFile& b : built) (b.size == b.packedSize ? sawStored : sawPacked) = true;
  EXPECT_TRUE(sawStored);
  EXPECT_TRUE(sawPacked);

  // The same payload is read back twice: once after a bare stub, and once after a stub that
  // declares a certificate table following the payload.
  for (bool signedInstaller : {false, true}) {
    // PeStub(0, 0) gives a stub without a certificate table. The signed case below calls PeStub
    // again with the table's offset and length, and relies on the stub having the same length
    // either way, because end is computed from the bare stub.
    std::string stub = test::PeStub(0, 0);
    std::string tail;
    if (signedInstaller) {
      const std::size_t end = stub.size() + payload.size();
      // Aligns the table to 8 bytes. For example, end = 1003 gives 1003 % 8 = 3 and (8 - 3) % 8 =
      // 5, so the table starts at 1008. For end = 1008 the outer % 8 turns 8 into 0, so no padding
      // is added.
      const std::size_t padding = (8 - end % 8) % 8;
      stub = test::PeStub(static_cast<std::uint32_t>(end + padding), 64);
      // The zero padding, then 64 filler bytes as the table's contents. Only the table's position
      // and length matter to the reader.
      tail = std::string(padding, '\0') + std::string(64, '\x7E');
    }
    std::vector<std::uint8_t> exe(stub.begin(), stub.end());
    exe.insert(exe.end(), payload.begin(), payload.end());
    exe.insert(exe.end(), tail.begin(), tail.end());

    test::FakePlatform fake;
    core::Log log{fake.ui};
    package::Package p;
    fake.files.AddFile(kExe, exe);
    // ScanPackage has to find the payload both at the end of the file and in front of a trailing
    // certificate table.
    ASSERT_EQ(package::ScanPackage(p, fake.files, log, kExe), ScanResult::Ok);
    const package::PackageInfo& i = p.info;
    EXPECT_EQ(i.creationDate, m.creationDate);
    EXPECT_EQ(i.applicationName, "Bloc-notes");
    EXPECT_EQ(i.author, "\xC3\x89lise Martin");
    EXPECT_EQ(i.comments, m.comments);
    // The example's comments hold a newline, so this also checks that multi-line comments survive
    // building and reading.
    EXPECT_NE(i.comments.find('\n'), std::string::npos);
    // The eleven string fields are compared as one vector, so a mismatch prints every field of
    // both sides at once.
    const std::vector<std::string> got = {i.applicationVersion, i.recommendedWith, i.recommendedJaws,
                                          i.scriptName,         i.scriptVersion,   i.contact,
                                          i.authorSite,         i.applicationSite, i.creationLabel,
                                          i.updateSiteUrl,      i.passwordHash};
    const std::vector<std::string> want = {m.applicationVersion, m.recommendedWith, m.recommendedJaws,
                                           m.scriptName,         m.scriptVersion,   m.contact,
                                           m.authorSite,         m.applicationSite, m.creationLabel,
                                           m.updateSiteUrl,      m.passwordHash};
    EXPECT_EQ(got, want);
    // The example manifest sets exactly these two package flags. Any other bit, read or written,
    // would fail here.
    EXPECT_EQ(i.packageFlags, package::package_flags::RestartJawsDefault | package::package_flags::OfferVersionCheck);
    ASSERT_EQ(p.groups.size(), m.groups.size());
    for (std::size_t g = 0; g < m.groups.size(); ++g) {
      EXPECT_EQ(p.groups[g].name, m.groups[g].name);
      EXPECT_EQ(p.groups[g].alias, m.groups[g].alias);
    }
    ASSERT_EQ(p.files.size(), m.files.size()) << signedInstaller;
    for (std::size_t k = 0; k < m.files.size(); ++k) {
      const package::FileEntry& e = p.files[k];
      EXPECT_EQ(e.name, m.files[k].name);
      // The reader gives each destination with a trailing backslash, whatever form the manifest
      // used.
      EXPECT_EQ(e.destination, "%JawsScriptPath%\\");
      EXPECT_EQ(e.group, m.files[k].group);
      EXPECT_EQ(e.compileOrder, m.files[k].compileOrder);
      EXPECT_EQ(e.flags, m.files[k].flags);
      // ExtractFile fills p.fileBuffer. The buffer may be longer than the file, so only its first
      // e.size bytes are compared below.
      ASSERT_TRUE(package::ExtractFile(p, fake.files, log, &e, "", true)) << e.name;
      EXPECT_EQ(std::vector<std::uint8_t>(p.fileBuffer.begin(), p.fileBuffer.begin() + e.size), contents[k]) << e.name;
    }
    // The password of the manifest is the installer's password.
    EXPECT_TRUE(package::PasswordMatches(fake.crypto, i.passwordHash, "Cl\xC3\xA9-2024"));
  }
}

// The payload of the sample pack, byte for byte as the builds before language files made it:
// every package without language files must keep reading and installing as it always did, and
// velupack must keep building it the same way. A change here changes every existing package's
// bytes: make it only with a format change that old installers read unchanged.
TEST(VelupackBuild, APackageWithoutLanguageFilesKeepsItsBytes) {
  // Pins the example payload's exact length and SHA-256, so that any change to the payload's byte
  // layout fails here.
  const Manifest m = ParseExample();
  std::vector<std::vector<std::uint8_t>> contents;
  for (const ManifestFile& f : m.files) contents.push_back(FileBytes(f.source));
  const std::vector<std::uint8_t> payload = BuildPayload(m, contents);
  // Hashes the payload with nettle's SHA-256 and writes the digest as lowercase hex: for each
  // byte, the high nibble first, then the low one.
  sha256_ctx ctx;
  sha256_init(&ctx);
  sha256_update(&ctx, payload.size(), payload.data());
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&ctx, SHA256_DIGEST_SIZE, digest);
  std::string hex;
  for (const std::uint8_t b : digest) hex += "0123456789abcdef"[b >> 4], hex += "0123456789abcdef"[b & 15];
  // The length is checked first, so a size change shows as a plain number rather than only as a
  // different digest.
  EXPECT_EQ(payload.size(), 4855u);
  EXPECT_EQ(hex, "e886edba8d8644a71de2f0f6bf2cc67e380c823b093c6ad818bac9e362d3ece5");
}

// --- manifest mistakes ----------------------------------------------------------------------------

const std::string kGood =
    "[Package]\n"                      // 1
    "ApplicationName = Bloc-notes\n"   // 2
    "ScriptName = Notepad\n"           // 3
    "[Group]\n"                        // 4
    "Name = 2024\n"                    // 5
    "[File]\n"                         // 6
    "Source = a.jss\n"                 // 7
    "Destination = %JawsScriptPath%\n" // 8
    "Group = 2024\n";                  // 9

// kGood with line `line` (from 1) replaced by `text` (several lines, or none when empty).
std::string Edit(int line, const std::string& text) {
  std::string out;
  std::istringstream in(kGood);
  std::string l;
  // getline strips each newline, so every kept line gets "\n" back. A line number past the end of
  // kGood leaves the text unchanged.
  for (int n = 1; std::getline(in, l); ++n) out += n == line ? (text.empty() ? "" : text + "\n") : l + "\n";
  return out;
}
std::string Destination(const std::string& value) { return Edit(8, "Destination = " + value); }

// The folder every mistake case runs in.
struct Sources : TempDir {
  // The standard inputs. The scripts use CRLF line ends. n.wav has a .wav name but does not hold
  // RIFF data. VeLu.exe is a bare stub.
  Sources() {
    Write("a.jss", "Script A ()\r\nEndScript\r\n");
    Write("b.jss", "Script B ()\r\nEndScript\r\n");
    Write("readme.txt", "Lisez-moi\r\n");
    Write("w.wav", kWave);
    Write("n.wav", "ID3 this is an mp3");
    Write("VeLu.exe", test::PeStub(0, 0));
  }
  // Each call overwrites m.ini, writes Setup.exe into the same folder, and adds any extra
  // arguments, such as --set pairs, after the fixed ones.
  Ran Build(const std::string& manifest, std::vector<std::string> more = {}) const {
    Write("m.ini", manifest);
    std::vector<std::string> args = {"build", *this / "m.ini", "-o", *this / "Setup.exe", "--stub", *this / "VeLu.exe"};
    args.insert(args.end(), more.begin(), more.end());
    return Velupack(args);
  }
};

// what is printed when a case fails; expected is looked for as a substring of stderr, so it may
// stop short of the full message.
struct MistakeCase {
  const char* what;
  std::string manifest;
  std::string expected;  // "m.ini:LINE: ..." part
};

// Every bad manifest must fail with exit code 1, name its file and line, say "nothing written",
// and leave no Setup.exe behind.
TEST(VelupackBuild, EveryMistakeIsNamedWithItsLineAndNothingIsWritten) {
  const std::string secondGroup = "[Group]\nName = 2020\n";
  const MistakeCase cases[] = {
      // What the first version already caught.
      {"unknown key", kGood + "Colour = blue\n", "m.ini:10: unknown key \"Colour\" in [File]"},
      {"unknown package flag", Edit(3, "ScriptName = Notepad\nFlags = RestartJawsDefault Reboot"),
       "m.ini:4: unknown flag \"Reboot\""},
      {"unknown file flag", kGood + "Flags = Compile, Hidden\n", "m.ini:10: unknown flag \"Hidden\""},
      {"missing file", kGood + "[File]\nSource = nothere.jss\nGroup = 2024\n", "m.ini:11: Source \"nothere.jss\" is not a file"},
      {"not Windows-1252", Edit(2, "ApplicationName = Bloc\xE2\x9C\x93notes"),
       "m.ini:2: ApplicationName: \"Bloc\xE2\x9C\x93notes\" cannot be written in Windows-1252"},
      {"destination without macro", Destination("JAWS\\scripts"), "m.ini:8: Destination must begin with a folder macro: %JawsScriptPath%"},
      {"destination climbing out", Destination("%User%\\..\\x"), "m.ini:8: Destination must not hold \"..\""},
      {"name with a separator", kGood + "Name = sub\\a.jss\n", "m.ini:10: file name \"sub\\a.jss\" holds \"\\\""},
      {"two files, one target",
       kGood + "[File]\nSource = b.jss\nName = A.JSS\nDestination = %JawsScriptPath%\\\nGroup = 2024\n",
       "m.ini:10: two files with one target in group \"2024\": %JawsScriptPath%\\A.JSS (also at line 6)"},
      {"unknown group", Edit(9, "Group = 2020"), "m.ini:9: no [Group] named \"2020\""},
      {"duplicate key", kGood + "Group = 2024\n", "m.ini:10: Group is given twice in this section (first at line 9)"},
      {"bad date", Edit(3, "ScriptName = Notepad\nCreationDate = 31/12/2026"), "m.ini:4: CreationDate must read YYYY-MM-DD"},
      {"unknown section", kGood + "[Files]\n", "m.ini:10: unknown section [Files]"},
      {"no line", kGood + "just words\n", "m.ini:10: expected \"Key = Value\""},
      {"no group", Edit(4, "") , "no [Group] section"},
      {"two startup sounds", kGood + "[File]\nSource = w.wav\nGroup = StartupSound\n[File]\nSource = w.wav\nName = x.wav\nGroup = startupsound\n",
       "m.ini:13: a second StartupSound file (the first is at line 10)"},
      {"bad storage", kGood + "Storage = Zip\n", "m.ini:10: Storage must be Compress or Store"},
      // A value's mistake is on the value's own line, not its section's.
      {"ScriptName naming no folder", Edit(3, "Author = Elise\nContact = e@example.org\nScriptName = Note:pad"),
       "m.ini:5: ScriptName names a folder (Bak\\Note:pad): it holds \":\""},
      {"Name given badly", kGood + "CompileOrder = 1\nName = ..\n", "m.ini:11: file name \"..\" is only dots and spaces"},
      // Destinations Windows cannot create, or that leave the macro's folder.
      {"star in a destination", Destination("%JawsScriptPath%\\a*b"), "m.ini:8: Destination: the folder \"a*b\" holds \"*\""},
      {"pipe in a destination", Destination("%User%\\a|b"), "m.ini:8: Destination: the folder \"a|b\" holds \"|\""},
      {"quote in a destination", Destination("%User%\\\"x\""), "m.ini:8: Destination: the folder \"\"x\"\" holds \"\"\""},
      {"angle bracket in a destination", Destination("%User%\\a<b"), "m.ini:8: Destination: the folder \"a<b\" holds \"<\""},
      {"an absolute path instead of a macro", Destination("C:\\Windows"),
       "m.ini:8: Destination must begin with a folder macro, not an absolute path or a share"},
      {"a share instead of a macro", Destination("\\\\server\\share"),
       "m.ini:8: Destination must begin with a folder macro, not an absolute path or a share"},
      {"an absolute path after the macro", Destination("%User%\\C:\\Windows"),
       "m.ini:8: Destination holds an absolute path after %User%"},
      {"a share after the macro", Destination("%User%\\\\\\server\\share"), "m.ini:8: Destination holds a share"},
      {"a second macro", Destination("%User%\\%MyDoc%\\x"), "m.ini:8: Destination holds a second folder macro (%MyDoc%)"},
      {"a macro glued to a name", Destination("%JawsScriptPath%sub"),
       "m.ini:8: Destination: the folder macro %JawsScriptPath% must be followed by \\ or end the destination"},
      {"a step of dots and spaces", Destination("%User%\\. .\\x"), "m.ini:8: Destination: the folder \". .\" is only dots and spaces"},
      {"a device name as a folder", Destination("%User%\\aux\\x"), "m.ini:8: Destination: the folder \"aux\" is a Windows device name"},
      {"a device name as a file", kGood + "Name = con.jss\n", "m.ini:10: file name \"con.jss\" is a Windows device name"},
      {"a name of dots", kGood + "Name = ...\n", "m.ini:10: file name \"...\" is only dots and spaces"},
      {"a name ending in a dot", kGood + "Name = a.jss.\n", "m.ini:10: file name \"a.jss.\" ends with a dot or a space"},
      // Groups, flags and files that make no sense together.
      {"a group with no file", kGood + secondGroup, "m.ini:10: the group \"2020\" has no file"},
      {"Compile on a message file", kGood + "[File]\nSource = readme.txt\nGroup = 2024\nFlags = Compile\n",
       "m.ini:13: Compile on \"readme.txt\", which is not a .jss script"},
      {"Compile on the startup sound", kGood + "[File]\nSource = w.wav\nGroup = StartupSound\nFlags = Compile\n",
       "m.ini:13: Compile on the startup sound"},
      {"a negative compile order", kGood + "CompileOrder = -1\n", "m.ini:10: CompileOrder must not be negative"},
      {"a startup sound that is no WAV", kGood + "[File]\nSource = n.wav\nGroup = StartupSound\n",
       "m.ini:11: the startup sound \"n.wav\" is not a WAV file (RIFF/WAVE)"},
      {"version check without a site", Edit(3, "ScriptName = Notepad\nFlags = CheckVersionAtStart"),
       "m.ini:4: OfferVersionCheck and CheckVersionAtStart need an UpdateSiteUrl"},
      {"a flag given twice", kGood + "Flags = Compile Optional compile\n", "m.ini:10: flag \"Compile\" is given twice"},
      {"protected without a password", kGood + "Flags = Protected\n", "m.ini:10: Protected needs a Password in [Package]"},
      {"protected with an empty password", Edit(3, "ScriptName = Notepad\nPassword =") + "Flags = Protected\n",
       "m.ini:11: Protected needs a Password in [Package]"},
      // Text an editor may have saved in another encoding, or in decomposed form.
      {"not UTF-8", Edit(3, "ScriptName = Notepad\nAuthor = \xC9lise"),
       "m.ini:4: the manifest is not UTF-8 (this is its first line that is not): save it as UTF-8"},
      {"UTF-16", std::string("\xFF\xFE[\0P\0", 6), "m.ini:1: the manifest is UTF-16: save it as UTF-8"},
      {"a combining accent in the password", Edit(3, "ScriptName = Notepad\nPassword = Cle\xCC\x81-2024"),
       "m.ini:4: Password holds a combining accent (a letter followed by a separate accent, as some editors save "
       "\"\xC3\xA9\"): the installer compares what a Windows keyboard types, so it would never match; write it as "
       "\"Cl\xC3\xA9-2024\", each accented letter as one character"},
      {"aliases separated by blanks", Edit(5, "Name = 2024\nAliases = notepad bloc-notes"),
       "m.ini:6: the alias \"notepad bloc-notes\" holds a blank"},
      // What the installer refuses in an alias: what a ConfigNames.Ini key cannot hold.
      {"an alias in brackets", Edit(5, "Name = 2024\nAliases = notepad;[bloc-notes]"),
       "m.ini:6: the alias \"[bloc-notes]\" holds \"[\", which a ConfigNames.Ini key cannot hold"},
      {"an alias with a closing bracket", Edit(5, "Name = 2024\nAliases = bloc]notes"),
       "m.ini:6: the alias \"bloc]notes\" holds \"]\""},
      {"an alias with an equals sign", Edit(5, "Name = 2024\nAliases = bloc=notes;notepad"),
       "m.ini:6: the alias \"bloc=notes\" holds \"=\""},
      {"an alias with a tab", Edit(5, "Name = 2024\nAliases = bloc\tnotes"),
       "m.ini:6: the alias \"bloc\tnotes\" holds a control character"},
      {"an alias with a control character", Edit(5, "Name = 2024\nAliases = bloc\x01notes"),
       "m.ini:6: the alias \"bloc\x01notes\" holds a control character"},
      {"a placeholder left", Edit(2, "ApplicationName = <the application>"),
       "m.ini:2: ApplicationName still holds the placeholder <the application>: fill it in"},
      // Patterns and several groups.
      {"a pattern matching nothing", Edit(7, "Source = lang/*.jsd"), "m.ini:7: Source \"lang/*.jsd\" matches no file"},
      {"a pattern with a Name", Edit(7, "Source = *.jss\nName = x.jss"), "m.ini:8: Name cannot be given with a Source pattern"},
      {"a pattern in a folder", Edit(7, "Source = */a.jss"), "m.ini:7: Source \"*/a.jss\": \"*\" and \"?\" may stand only in the file name"},
      {"an unknown group among several", secondGroup + Edit(9, "Group = 2024 2030"), "m.ini:11: no [Group] named \"2030\""},
      {"a group named twice", secondGroup + Edit(9, "Group = 2024 2024"), "m.ini:11: the group \"2024\" is named twice"},
      {"the startup sound with groups", kGood + "[File]\nSource = w.wav\nGroup = 2024 StartupSound\n",
       "m.ini:12: StartupSound stands alone"},
      // Languages.
      {"a language JAWS does not know", kGood + "Language = ger\n",
       "m.ini:10: Language \"ger\" is not a JAWS language code (the settings folder names: afk ara"},
      {"an empty language", kGood + "Language =\n", "m.ini:10: Language is empty"},
      {"a language on the startup sound", kGood + "[File]\nSource = w.wav\nGroup = StartupSound\nLanguage = deu\n",
       "m.ini:13: Language on the startup sound"},
      {"two files of one language with one target",
       kGood + "Language = DEU\n[File]\nSource = b.jss\nName = A.jss\nGroup = 2024\nLanguage = deu\n",
       "m.ini:11: two files with one target in group \"2024\" and language deu: %JawsScriptPath%\\A.jss (also at line 6)"},
  };
  for (const MistakeCase& c : cases) {
    // A fresh folder for each case, so an installer left by one case cannot hide or fake the
    // result of the next.
    Sources dir;
    const Ran r = dir.Build(c.manifest);
    EXPECT_EQ(r.rc, 1) << c.what;
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.what << "\n" << r.err;
    EXPECT_NE(r.err.find("nothing written"), std::string::npos) << c.what;
    EXPECT_FALSE(fs::exists(dir.path / "Setup.exe")) << c.what;
  }
}

// The package's merge files are read at build time: what the installer would not recognise, would
// ignore, or could not remove again is named with its line, in UTF-8; the build goes on.
TEST(VelupackBuild, MergeFilesAreCheckedWithTheirLines) {
  // Each merge-file line paired with the warning it should produce; an empty warning means the
  // line must produce none.
  const struct {
    std::string line, warning;  // the warning's text after "LINE: ", or none
  } lines[] = {
      {"; merge_tag Bloc]Notes", "the tag \"Bloc]Notes\" holds \"]\": the lines it marks could not be found again"},
      {"; merge_addendscript\tSayLine Beep ()", "\"merge_addendscript\" is followed by a tab: the installer does not recognise it"},
      {";\tmerge_addendinclude Include \"x.jsh\"", "\"merge_addendinclude\" is preceded by a tab"},
      {"; merge_addendscript SayLine", "\"merge_addendscript\" needs a script name and a code line: the installer ignores it"},
      {"; merge_replacefunction Foo\tBar ()", "\"merge_replacefunction\": the function name holds a tab, which does not "
                                             "separate words: it names no function"},
      {"; merge_replacescript SayLine\tBeep()", "\"merge_replacescript\" needs a script name and a code line: the installer "
                                               "ignores it (a tab does not separate words)"},
      {"; merge_addbegininclude ", "\"merge_addbegininclude\" needs a code line"},
      {"; merge_addendfunction Foo Say (\"\xE9t\xE9)",
       "the line \"Say (\"\xC3\xA9t\xC3\xA9)\" leaves a string open or opens a block comment"},
      {"; merge_addendscript SayLine Beep () /* bip", "the line \"Beep () /* bip\" leaves a string open"},
      // Delimiters the installer's cleanup reads past: no warning.
      {"; merge_addendscript SayLine Beep () /* bip */", ""},
      {"; merge_addendscript SayLine SayString (\"/*\")", ""},
      {"; merge_addendscript SayLine Beep () */", ""},
      {"; MERGE_ADDENDSCRIPT SayLine SayString (\"\xE9\")", ""},
      {"; an ordinary comment\twith a tab", ""},
      {"Script SayLine ()", ""},
  };
  // The lines are joined with CRLF, and each line's number in a warning is its position in the
  // array plus one.
  std::string merge;
  for (const auto& l : lines) merge += l.line + "\r\n";
  Sources dir;
  dir.Write("m.velumerge.jss", merge);
  // Warnings must not stop the build: it has to succeed with exit code 0 while it reports them.
  const Ran r = dir.Build(kGood + "[File]\nSource = m.velumerge.jss\nGroup = 2024\nFlags = AssociateDefaultJss\n");
  ASSERT_EQ(r.rc, 0) << r.err;
  std::size_t expected = 0;
  for (std::size_t k = 0; k < std::size(lines); ++k) {
    if (lines[k].warning.empty()) continue;
    ++expected;
    // A Windows-1252 byte from the merge file, such as E9, must appear in the warning re-encoded
    // as UTF-8 (C3 A9), as the expected text shows.
    const std::string want = "warning: m.velumerge.jss:" + std::to_string(k + 1) + ": " + lines[k].warning;
    EXPECT_NE(r.err.find(want), std::string::npos) << want << "\n" << r.err;
  }
  std::size_t printed = 0;
  // Counts every "warning: " in stderr. Requiring the count to equal the number of expected
  // warnings rules out extra warnings for the lines meant to be accepted.
  for (std::size_t at = r.err.find("warning: "); at != std::string::npos; at = r.err.find("warning: ", at + 1)) ++printed;
  EXPECT_EQ(printed, expected) << r.err;  // and nothing about the sound lines
}

// A --set value is checked like the manifest's own, and named as coming from the command line.
TEST(VelupackBuild, CommandLineValuesAreChecked) {
  Sources dir;
  // Two bad --set values are given. Both must be reported, so checking does not stop at the first
  // error.
  const Ran r = dir.Build(kGood, {"--set", "ScriptName=Note/pad", "--set", "Colour=blue"});
  EXPECT_EQ(r.rc, 1);
  // A value from --set has no manifest line, so its error carries "--set:" where a line number
  // would go.
  EXPECT_NE(r.err.find("m.ini: --set: ScriptName names a folder (Bak\\Note/pad)"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("m.ini: --set: unknown key \"Colour\" in [Package]"), std::string::npos) << r.err;
  // A --set without "=" is a command-line error, exit code 2, not a manifest failure.
  EXPECT_EQ(dir.Build(kGood, {"--set", "ScriptVersion"}).rc, 2);
}

// Forms the manifest accepts, and the records they give.
TEST(VelupackManifest, DefaultsGroupsPatternsAndAliases) {
  TempDir dir;
  dir.Write("a.jss", "a.jss");
  dir.Write("sub/b.jss", "sub/b.jss");
  for (const char* name : {"lang/deu/b.jsd", "lang/deu/a.jsd", "lang/deu/C.JSD", "lang/deu/x.txt", "lang/fra/a.jsd"})
    dir.Write(name, name);
  // The aliases hold extra blanks and empty pieces, which must be trimmed and dropped. Source uses
  // backslashes, and Destination uses "/", which must come out as "\".
  const std::string manifest =
      "[Package]\nApplicationName = A\nScriptName = N\n"
      "[Group]\nName = 2024\nAliases =  notepad ; ;bloc-notes;  \n"
      "[Group]\nName = 2020 to 2023\n"
      "[Group]\nName = 2019\n"
      "[File]\nSource = a.jss\nGroup = 2024\n"                   // Destination left out
      "[File]\nSource = sub\\b.jss\nGroup = 2020 to 2023\n"      // "\" in Source; a name with blanks
      "[File]\nSource = lang\\deu\\*.jsd\nDestination = %JawsScriptPath%/deu\nGroup = 2024\n"
      "[File]\nSource = a.jss\nName = shared.jss\nGroup = 2024 2019\n";
  std::vector<std::string> errors;
  // The manifest's path is inside dir, so relative sources are resolved against dir.
  const auto m = ParseManifest(dir.path / "m.ini", manifest, 0, errors);
  ASSERT_TRUE(m.has_value()) << (errors.empty() ? "" : errors[0]);
  // Empty pieces between the semicolons are dropped and blanks are trimmed, leaving the two
  // aliases joined by a single ';'.
  EXPECT_EQ(m->groups[0].alias, "notepad;bloc-notes");
  struct Want {
    std::string name, destination, sourceText;
    std::int32_t group;
  };
  // Group numbers are the positions of the [Group] sections: 2024 is 0, "2020 to 2023" is 1, 2019
  // is 2. The blank-holding value resolves to its one group, while "2024 2019" gives one record
  // per group named. Pattern matches are sorted ignoring case: plain byte order would put "C.JSD"
  // first, since 'C' (0x43) sorts before 'a' (0x61).
  const std::vector<Want> want = {
      {"a.jss", "%JawsScriptPath%\\", "a.jss", 0},
      {"b.jss", "%JawsScriptPath%\\", "sub/b.jss", 1},
      {"a.jsd", "%JawsScriptPath%\\deu\\", "lang/deu/a.jsd", 0},  // matches in name order
      {"b.jsd", "%JawsScriptPath%\\deu\\", "lang/deu/b.jsd", 0},
      {"C.JSD", "%JawsScriptPath%\\deu\\", "lang/deu/C.JSD", 0},
      {"shared.jss", "%JawsScriptPath%\\", "a.jss", 0},  // one record per group
      {"shared.jss", "%JawsScriptPath%\\", "a.jss", 2},
  };
  ASSERT_EQ(m->files.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(m->files[k].name, want[k].name) << k;
    EXPECT_EQ(m->files[k].destination, want[k].destination) << k;
    EXPECT_EQ(m->files[k].sourceText, want[k].sourceText) << k;
    EXPECT_EQ(m->files[k].group, want[k].group) << k;
    EXPECT_EQ(FileText(m->files[k].source), want[k].sourceText) << k;
  }
}

TEST(VelupackManifest, PasswordsMustBeWhatAWindowsKeyboardTypes) {
  // nullopt means the password is acceptable. An empty password is acceptable too.
  EXPECT_EQ(PasswordProblem("Cl\xC3\xA9-2024"), std::nullopt);
  EXPECT_EQ(PasswordProblem(""), std::nullopt);
  const struct {
    std::string password, expected;
  } refused[] = {
      {"Cle\xCC\x81-2024", "write it as \"Cl\xC3\xA9-2024\""},
      {"C\xCC\xA7" "a e\xCC\x80 S\xCC\x8C", "write it as \"\xC3\x87" "a \xC3\xA8 \xC5\xA0\""},
      {"q\xCC\x81", "write each accented letter as one character"},  // no such letter in Windows-1252
      {"\xE2\x9C\x93", "a character that Windows-1252 cannot hold"},
  };
  // Each refused password must give a message that holds its expected part.
  for (const auto& c : refused) {
    const auto problem = PasswordProblem(c.password);
    ASSERT_TRUE(problem.has_value()) << c.password;
    EXPECT_NE(problem->find(c.expected), std::string::npos) << *problem;
  }
  // extract refuses such a password on its command line.
  const Ran r = Velupack({"extract", "Setup.exe", "out", "--password", "Cle\xCC\x81-2024"});
  EXPECT_EQ(r.rc, 2);
  EXPECT_NE(r.err.find("combining accent"), std::string::npos) << r.err;
}

// --- the output and its inputs --------------------------------------------------------------------

TEST(VelupackBuild, RefusesAnOutputThatIsOneOfItsInputsAndLeavesThemAsTheyWere) {
  // link.jss is a symbolic link to a.jss, so an output given as the link must be caught as the
  // source itself.
  Sources dir;
  fs::create_symlink(dir.path / "a.jss", dir.path / "link.jss");
  dir.Write("m.ini", kGood);
  const std::string other = dir / "sub";
  fs::create_directories(other);
  const struct {
    std::string output, expected;
  } cases[] = {
      {dir / "m.ini", "is the manifest"},
      {other + "/../m.ini", "is the manifest"},  // another spelling of the same file
      {dir / "a.jss", "is the source file a.jss"},
      {dir / "link.jss", "is the source file a.jss"},  // a link to it
      {dir / "VeLu.exe", "is the stub"},
      {other + "/./../VeLu.exe", "is the stub"},
  };
  // Snapshots the three inputs. After each refused build, every one of them must still hold these
  // bytes.
  const std::map<std::string, std::string> before = {{"m.ini", FileText(dir.path / "m.ini")},
                                                     {"a.jss", FileText(dir.path / "a.jss")},
                                                     {"VeLu.exe", FileText(dir.path / "VeLu.exe")}};
  for (const auto& c : cases) {
    const Ran r = Velupack({"build", dir / "m.ini", "-o", c.output, "--stub", dir / "VeLu.exe"});
    EXPECT_EQ(r.rc, 1) << c.output;
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    for (const auto& [name, bytes] : before) EXPECT_EQ(FileText(dir.path / name), bytes) << c.output << " " << name;
  }
}

TEST(VelupackBuild, RefusesAStubThatAlreadyCarriesAPackageAndNeedsAStub) {
  Sources dir;
  dir.Write("m.ini", kGood);
  // A stub that already contains test::kMarkerBytes is taken as carrying a package and refused.
  const fs::path stub = dir.Write("Packed.exe", "MZ\n" + test::kMarkerBytes + "\n");
  const Ran r = Velupack({"build", dir / "m.ini", "-o", dir / "S.exe", "--stub", stub.string()});
  EXPECT_EQ(r.rc, 1);
  EXPECT_NE(r.err.find("already carries a package"), std::string::npos);
  // No --stub and no VeLu.exe beside velupack.
  const Ran r2 = Velupack({"build", dir / "m.ini", "-o", dir / "S.exe"}, dir / "sub/velupack");
  EXPECT_EQ(r2.rc, 1);
  EXPECT_NE(r2.err.find("--stub"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir.path / "S.exe"));
}

// A signed stub loses its certificate table and the table's directory entry, and says so.
TEST(VelupackBuild, ASignedStubLosesItsSignature) {
  Sources dir;
  dir.Write("m.ini", kGood);
  const std::string bare = test::PeStub(0, 0);
  // A stub whose certificate table starts at the bare stub's end and runs 16 bytes, followed by
  // those 16 bytes: a table that sits at the end of the file.
  dir.Write("Signed.exe", test::PeStub(static_cast<std::uint32_t>(bare.size()), 16) + std::string(16, '\x5A'));
  const Ran r = Velupack({"build", dir / "m.ini", "-o", dir / "S.exe", "--stub", dir / "Signed.exe"});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_NE(r.out.find("The stub was signed"), std::string::npos) << r.out;
  const std::string built = FileText(dir.path / "S.exe");
  // Once the table and its directory entry are gone, the output must begin with exactly the bare
  // stub's bytes.
  EXPECT_EQ(built.substr(0, bare.size()), bare);
  // The byte right after the bare stub must already be the payload's, so nothing of the table or
  // of any padding remains.
  EXPECT_EQ(built[bare.size()], '\n');  // the payload follows at once
  // A table that is not at the stub's end is not cut away.
  dir.Write("Odd.exe", test::PeStub(0x100, 16));
  const Ran odd = Velupack({"build", dir / "m.ini", "-o", dir / "S2.exe", "--stub", dir / "Odd.exe"});
  EXPECT_EQ(odd.rc, 1);
  EXPECT_NE(odd.err.find("certificate table is not at its end"), std::string::npos) << odd.err;
}

// Every file velupack writes goes beside its place first: a write that fails (here: the file size
// limit, as a full disk would) leaves the old file whole and no stray file behind.
TEST(VelupackFiles, AFailedWriteLeavesTheOldFileWhole) {
  Sources dir;
  // 1 << 20 is 1,048,576 bytes, far above the 64 KiB limit below. Storage = Store stops
  // compression from shrinking it under the limit.
  dir.Write("big.jss", std::string(1 << 20, 'x'));  // does not shrink much: stored
  // Replaces kGood's Source line, so the manifest's only file is big.jss, stored.
  dir.Write("m.ini", Edit(7, "Source = big.jss\nStorage = Store"));
  const std::string old = "the old installer";
  dir.Write("Setup.exe", old);
  // In a child process, so that its file size limit stays there.
  const auto buildUnderALimit = [&] {
    // With SIGXFSZ ignored, going past the size limit makes the write fail with an error instead
    // of killing the child process, so velupack gets to report it.
    std::signal(SIGXFSZ, SIG_IGN);
    // 64 * 1024 = 65,536 bytes as both the soft and the hard limit.
    const rlimit limit = {64 * 1024, 64 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const Ran r = Velupack({"build", dir / "m.ini", "-o", dir / "Setup.exe", "--stub", dir / "VeLu.exe"});
    // The child's stderr is what EXPECT_EXIT matches against the pattern, so the captured text
    // must be printed before exiting.
    std::fputs(r.err.c_str(), stderr);
    std::exit(r.rc);
  };
  // EXPECT_EXIT runs the lambda in a GoogleTest death-test child, so the file size limit and the
  // ignored signal never reach the test process.
  EXPECT_EXIT(buildUnderALimit(),
      ::testing::ExitedWithCode(1), "cannot write .*Setup.exe: .*\\(nothing written\\)");
  // The failed build must not have touched the existing installer.
  EXPECT_EQ(FileText(dir.path / "Setup.exe"), old);
  // No file with "velupack-" in its name may remain in the folder after the failure.
  for (const auto& entry : fs::directory_iterator(dir.path))
    EXPECT_EQ(entry.path().filename().string().find("velupack-"), std::string::npos) << entry.path();
}

// --- the commands -------------------------------------------------------------------------------

// The whole tool on real files: build, inspect, verify, extract (protected files only with the
// package's password).
TEST(VelupackCommands, BuildInspectVerifyExtract) {
  TempDir dir;
  const fs::path stub = dir.Write("VeLu.exe", test::PeStub(0, 0));
  const std::string setup = dir / "Setup.exe";
  // The stub's own path is passed as self, which puts VeLu.exe beside it, so the build finds the
  // stub without --stub.
  const Ran build = Velupack({"build", test::SourcePath("examples/notepad.ini"), "-o", setup}, stub.string());
  ASSERT_EQ(build.rc, 0) << build.err;
  EXPECT_NE(build.out.find("NotepadDev.jss [Jaws 2024]: "), std::string::npos) << build.out;
  // Protected files are only hidden behind the password, not encrypted, and the build says so when
  // it writes one.
  EXPECT_NE(build.out.find("1 protected file(s): the installer lists them only after the password (which is "
                           "case-sensitive), but they are not encrypted: anyone with "),
            std::string::npos)
      << build.out;
  // The build prints a signing hint that names the written installer.
  EXPECT_NE(build.out.find("sign " + setup), std::string::npos);

  const Ran inspect = Velupack({"inspect", setup});
  ASSERT_EQ(inspect.rc, 0);
  // Each expected piece of inspect's output. The comments' newline is shown as the two characters
  // \n, so the comment stays on one line.
  for (const std::string& line :
       {std::string("  Application: Bloc-notes 11\n"), std::string("  Signature: none"),
        std::string("  Comments: Lecture de la position du curseur (Insert+Ctrl+L).\\nAnnonce de la fin du document.\n"),
        std::string("%JawsScriptPath%\\NotepadDev.jss  [Jaws 2024]  PROTECTED\n"),
        std::string("%JawsScriptPath%\\Notepad.jss  [Jaws 2020]\n"),
        std::string("%JawsScriptPath%\\Welcome.wav  [startup sound]\n"), std::string(" bytes, packed to "),
        std::string(" bytes, stored, compile order 0, flags Optional")})
    EXPECT_NE(inspect.out.find(line), std::string::npos) << line << "\n" << inspect.out;

  const Ran verify = Velupack({"verify", setup});
  EXPECT_EQ(verify.rc, 0) << verify.out;
  // Plain verify can only check packed files, and it says so about the stored ones.
  EXPECT_NE(verify.out.find("Stored files carry no checksum"), std::string::npos);
  const Ran against = Velupack({"verify", setup, "--against", test::SourcePath("examples/notepad.ini")});
  EXPECT_EQ(against.rc, 0) << against.out << against.err;
  // --against compares every record with its source file. The example gives 9 of them.
  EXPECT_NE(against.out.find("All 9 file(s) match their sources."), std::string::npos) << against.out;

  const fs::path plain = dir.path / "plain", withPassword = dir.path / "all";
  // Without a password, extract skips the protected file. The others land under DIR/group/macro
  // name/file.
  const Ran e1 = Velupack({"extract", setup, plain.string()});
  ASSERT_EQ(e1.rc, 0) << e1.err;
  EXPECT_FALSE(fs::exists(plain / "Jaws 2024" / "JawsScriptPath" / "NotepadDev.jss"));
  EXPECT_EQ(FileBytes(plain / "Jaws 2020" / "JawsScriptPath" / "Notepad.jss"),
            FileBytes(test::SourcePath("examples/notepad/2020/Notepad.jss")));
  EXPECT_EQ(FileBytes(plain / "StartupSound" / "JawsScriptPath" / "Welcome.wav"),
            FileBytes(test::SourcePath("examples/notepad/Welcome.wav")));

  // The right password with a lowercase first letter: it must fail with exit code 1, mention
  // case-sensitivity, and create no folder.
  const Ran wrong = Velupack({"extract", setup, dir / "wrong", "--password", "cl\xC3\xA9-2024"});
  EXPECT_EQ(wrong.rc, 1);
  EXPECT_NE(wrong.err.find("case-sensitive"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir.path / "wrong"));

  const Ran e2 = Velupack({"extract", setup, withPassword.string(), "--password", "Cl\xC3\xA9-2024"});
  ASSERT_EQ(e2.rc, 0);
  EXPECT_EQ(FileBytes(withPassword / "Jaws 2024" / "JawsScriptPath" / "NotepadDev.jss"),
            FileBytes(test::SourcePath("examples/notepad/2024/NotepadDev.jss")));

  // A damaged installer is reported, not crashed on.
  std::string bytes = test::ReadText(setup);
  // Cutting the last 100 bytes must give the "no valid package" failure, not a crash.
  bytes.resize(bytes.size() - 100);
  const fs::path cut = dir.Write("Cut.exe", bytes);
  const Ran damaged = Velupack({"verify", cut.string()});
  EXPECT_EQ(damaged.rc, 1);
  EXPECT_NE(damaged.err.find("no valid package"), std::string::npos);
}

// A pack with files for every language and files for German and Spanish only: patterns with a
// Language, a German file without a file for every language of its name; inspect and verify name
// each file's language, verify --against checks it, extract keeps each language apart.
TEST(VelupackCommands, LanguageFilesFromBuildToExtract) {
  TempDir dir;
  // The fixture is copied so that the edited manifests written below stay out of the source tree,
  // and relative sources still resolve.
  fs::copy(test::SourcePath("tests/fixtures/langpack"), dir.path / "langpack", fs::copy_options::recursive);
  const std::string manifest = dir / "langpack/langpack.ini";
  const fs::path stub = dir.Write("VeLu.exe", test::PeStub(0, 0));
  const std::string setup = dir / "Setup.exe";
  const Ran build = Velupack({"build", manifest, "-o", setup, "--stub", stub.string()});
  ASSERT_EQ(build.rc, 0) << build.err;
  // The build lists each file with its group and, for files of one language, that language.
  for (const char* line : {"  Notepad.jsm [Jaws 2024]: ", "  Notepad.jsm [Jaws 2020, language deu]: ",
                           "  Notepad.jsd [Jaws 2024, language deu]: ", "  Notepad.jsm [Jaws 2020, language esn]: "})
    EXPECT_NE(build.out.find(line), std::string::npos) << line << "\n" << build.out;

  const Ran inspect = Velupack({"inspect", setup});
  ASSERT_EQ(inspect.rc, 0);
  // inspect numbers its records. These three positions follow from the record order the fixture
  // manifest gives.
  for (const char* line : {"  2: %JawsScriptPath%\\Notepad.jsm  [Jaws 2024]\n",
                           "  10: %JawsScriptPath%\\Notepad.velumerge.jss  [Jaws 2024, language deu]\n",
                           "  13: %JawsScriptPath%\\Notepad.jsm  [Jaws 2020, language esn]\n"})
    EXPECT_NE(inspect.out.find(line), std::string::npos) << line << "\n" << inspect.out;
  const Ran verify = Velupack({"verify", setup});
  EXPECT_EQ(verify.rc, 0);
  // Stored language files are listed as ok without a checksum in plain verify.
  EXPECT_NE(verify.out.find("  ok    Notepad.jsd [Jaws 2020, language deu]  (stored: no checksum)\n"), std::string::npos)
      << verify.out;
  const Ran against = Velupack({"verify", setup, "--against", manifest});
  EXPECT_EQ(against.rc, 0) << against.out << against.err;
  EXPECT_NE(against.out.find("  ok    Notepad.jsm [Jaws 2024, language esn] = lang/esn/Notepad.jsm\n"),
            std::string::npos)
      << against.out;

  // A manifest that gives the Spanish messages to Italian users, or the German documentation to
  // everybody, is a difference.
  const std::string text = FileText(manifest);
  // The exact text in the fixture manifest that ReplaceAll edits below. The two asserts make sure
  // it is there, so the edits really change something.
  const std::string spanish = "Source = lang/esn/*.jsm\nGroup = 2024 2020\nLanguage = esn\n";
  const std::string germanDoc = "Source = lang/deu/Notepad.jsd\nGroup = 2024 2020\nLanguage = deu\n";
  ASSERT_NE(text.find(spanish), std::string::npos);
  ASSERT_NE(text.find(germanDoc), std::string::npos);
  // The Spanish files relabelled as Italian: the package says esn and the manifest ita.
  dir.Write("langpack/other.ini", text::ReplaceAll(text, spanish, "Source = lang/esn/*.jsm\nGroup = 2024 2020\nLanguage = ita\n"));
  // The German documentation loses its Language line, so the manifest means every language while
  // the package says deu.
  dir.Write("langpack/none.ini", text::ReplaceAll(text, germanDoc, "Source = lang/deu/Notepad.jsd\nGroup = 2024 2020\n"));
  const Ran other = Velupack({"verify", setup, "--against", dir / "langpack/other.ini"});
  EXPECT_EQ(other.rc, 1);
  EXPECT_NE(other.out.find("  DIFF  Notepad.jsm [Jaws 2024, language esn]\n        language esn, the manifest ita\n"),
            std::string::npos)
      << other.out;
  const Ran none = Velupack({"verify", setup, "--against", dir / "langpack/none.ini"});
  EXPECT_EQ(none.rc, 1);
  EXPECT_NE(none.out.find("  DIFF  Notepad.jsd [Jaws 2024, language deu]\n        language deu, the manifest none (every "
                          "language)\n"),
            std::string::npos)
      << none.out;

  const fs::path out = dir.path / "out";
  const Ran extract = Velupack({"extract", setup, out.string()});
  ASSERT_EQ(extract.rc, 0) << extract.out << extract.err;
  // 14 records in all, across groups and languages.
  EXPECT_NE(extract.out.find("Extracted 14 file(s)"), std::string::npos) << extract.out;
  const fs::path source = dir.path / "langpack";
  // A file meant for every language has no language folder, and a language file gets one between
  // the group and the macro.
  EXPECT_EQ(FileText(out / "Jaws 2024/JawsScriptPath/Notepad.jsm"), FileText(source / "Notepad.jsm"));
  EXPECT_EQ(FileText(out / "Jaws 2024/deu/JawsScriptPath/Notepad.jsm"), FileText(source / "lang/deu/Notepad.jsm"));
  EXPECT_EQ(FileText(out / "Jaws 2020/deu/JawsScriptPath/Notepad.jsd"), FileText(source / "lang/deu/Notepad.jsd"));
  EXPECT_EQ(FileText(out / "Jaws 2020/esn/JawsScriptPath/Notepad.jsm"), FileText(source / "lang/esn/Notepad.jsm"));
}

// InstallerLanguage: French (the default) stores nothing, so a manifest without the key builds the
// same bytes as ever; "en" and "auto" set a package flag bit that inspect names and verify checks.
TEST(VelupackCommands, InstallerLanguageFromManifestToInspectAndVerify) {
  Sources dir;
  // Reads Setup.exe again on every call, so each comparison sees the latest build.
  const auto setup = [&] { return FileBytes(dir.path / "Setup.exe"); };
  const std::string epoch = "1700000000";
  // A fixed epoch makes builds without CreationDate byte-identical, which the comparison with the
  // first build depends on.
  const ScopedEpoch fixed(epoch.c_str());
  ASSERT_EQ(dir.Build(kGood).rc, 0);
  const std::vector<std::uint8_t> without = setup();
  struct Case {
    const char* value;
    const char* shown;
    std::int32_t bits;
  };
  // "FR" must be accepted and shown as "fr". Only en and auto set a bit.
  for (const Case& c : {Case{"fr", "fr", 0}, Case{"FR", "fr", 0},
                        Case{"en", "en", package::package_flags::InstallerLanguageEnglish},
                        Case{"auto", "auto", package::package_flags::InstallerLanguageAuto}}) {
    SCOPED_TRACE(c.value);
    const std::string manifest = Edit(3, std::string("ScriptName = Notepad\nInstallerLanguage = ") + c.value);
    const Ran build = dir.Build(manifest);
    ASSERT_EQ(build.rc, 0) << build.err;
    // Only the French cases can match the build without the key byte for byte. The others differ
    // by their flag bit.
    if (c.bits == 0) {
      EXPECT_EQ(setup(), without);
    }
    const Ran inspect = Velupack({"inspect", dir / "Setup.exe"});
    EXPECT_NE(inspect.out.find(std::string("  InstallerLanguage: ") + c.shown + "\n"), std::string::npos) << inspect.out;
    // The language bits must not appear among the named flags, and kGood sets no flag, so the
    // Flags line stays empty.
    EXPECT_NE(inspect.out.find("  Flags: \n"), std::string::npos) << inspect.out;  // not told as a flag
    test::FakePlatform fake;
    fake.files.AddFile(kExe, std::string(reinterpret_cast<const char*>(setup().data()), setup().size()));
    core::Log log{fake.ui};
    package::Package read;
    ASSERT_EQ(package::ScanPackage(read, fake.files, log, kExe), ScanResult::Ok);
    // The read flags must equal the language bits exactly, since kGood sets no other package flag.
    EXPECT_EQ(read.info.packageFlags, c.bits);
    EXPECT_EQ(Velupack({"verify", dir / "Setup.exe", "--against", dir / "m.ini"}).rc, 0);
  }
  // The package says "auto" (the last build); a manifest that says otherwise is a difference.
  dir.Write("other.ini", kGood);
  const Ran other = Velupack({"verify", dir / "Setup.exe", "--against", dir / "other.ini"});
  EXPECT_EQ(other.rc, 1);
  EXPECT_NE(other.out.find("  DIFF  the wizard's language is auto, the manifest says fr\n"), std::string::npos)
      << other.out;
  const Ran bad = dir.Build(Edit(3, "ScriptName = Notepad\nInstallerLanguage = de"));
  EXPECT_NE(bad.rc, 0);
  EXPECT_NE(bad.err.find("4"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("InstallerLanguage must be auto, fr or en, not \"de\""), std::string::npos) << bad.err;
}

// Plain verify cannot see a damaged stored file (nothing in the format checks it); --against can.
TEST(VelupackCommands, VerifyAgainstTheManifestFindsAFlippedBitInAStoredFile) {
  Sources dir;
  const std::string script = "Script A ()\r\n  SayString (\"stored as it is\")\r\nEndScript\r\n";
  dir.Write("a.jss", script);
  // Storage = Store lands in kGood's one [File] section, so a.jss is stored while b.jss keeps the
  // default storage.
  dir.Write("m.ini", kGood + "Storage = Store\n[File]\nSource = b.jss\nGroup = 2024\n");
  ASSERT_EQ(Velupack({"build", dir / "m.ini", "-o", dir / "Setup.exe", "--stub", dir / "VeLu.exe"}).rc, 0);
  std::string bytes = FileText(dir.path / "Setup.exe");
  // Flip one bit in the middle of the stored file's bytes.
  const std::string scrambledStart = [&] {
    test::PayloadBytes p;
    p.Scrambled(script);
    return p.AsString().substr(0, 12);
  }();
  const std::size_t at = bytes.find(scrambledStart);
  ASSERT_NE(at, std::string::npos);
  // XOR with 0x04 flips one bit of the stored byte at offset 20. --against must report the
  // difference from byte 20, so stored offsets line up one for one with the source.
  bytes[at + 20] = static_cast<char>(bytes[at + 20] ^ 0x04);
  dir.Write("Setup.exe", bytes);

  // Stored data carries no checksum in the format, so plain verify still passes on the damaged
  // file.
  EXPECT_EQ(Velupack({"verify", dir / "Setup.exe"}).rc, 0);  // what plain verify cannot see
  const Ran r = Velupack({"verify", dir / "Setup.exe", "--against", dir / "m.ini"});
  EXPECT_EQ(r.rc, 1);
  EXPECT_NE(r.out.find("  DIFF  a.jss [Jaws 2024]\n        its bytes differ from a.jss from byte 20\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("  ok    b.jss [Jaws 2024] = b.jss\n"), std::string::npos) << r.out;
  // A record that differs from the manifest in its fields is named too.
  dir.Write("m2.ini", text::ReplaceAll(kGood, "Destination = %JawsScriptPath%", "Destination = %User%") +
                          "Storage = Store\n[File]\nSource = b.jss\nGroup = 2024\n");
  const Ran fields = Velupack({"verify", dir / "Setup.exe", "--against", dir / "m2.ini"});
  EXPECT_NE(fields.out.find("destination %JawsScriptPath%\\, the manifest %User%\\"), std::string::npos) << fields.out;
}

// Two files of one group with one name and two destinations come out side by side; what the
// package names is made safe under the folder; a record never replaces one this run wrote.
TEST(VelupackCommands, ExtractLaysFilesOutByGroupAndDestination) {
  Sources dir;
  dir.Write("doc/readme.txt", "pour le dossier des scripts");
  // Two readme.txt files in group 2024 with different destinations, plus kGood's a.jss: three
  // files, each in its own folder.
  dir.Write("m.ini", kGood + "[File]\nSource = readme.txt\nGroup = 2024\n"
                             "[File]\nSource = doc/readme.txt\nDestination = %MyDoc%\\Notepad\nGroup = 2024\n");
  ASSERT_EQ(Velupack({"build", dir / "m.ini", "-o", dir / "Setup.exe", "--stub", dir / "VeLu.exe"}).rc, 0);
  const Ran r = Velupack({"extract", dir / "Setup.exe", dir / "out"});
  ASSERT_EQ(r.rc, 0) << r.out << r.err;
  EXPECT_EQ(FileText(dir.path / "out/Jaws 2024/JawsScriptPath/readme.txt"), "Lisez-moi\r\n");
  EXPECT_EQ(FileText(dir.path / "out/Jaws 2024/MyDoc/Notepad/readme.txt"), "pour le dossier des scripts");
  EXPECT_NE(r.out.find("Extracted 3 file(s)"), std::string::npos);

  // A package not made by velupack: a drive and a device name in a destination, and two records
  // on one path.
  test::TestPackage p;
  p.stub = test::PeStub(0, 0);
  // Two records named x.jss with the same destination, and a third with a crafted destination.
  p.files = {test::Stored("one", "x.jss"), test::Stored("two", "x.jss"), test::Stored("far", "y.jss")};
  p.files[2].destination = "%User%\\C:\\evil\\con\\";
  dir.Write("Crafted.exe", p.Build().AsString());
  const Ran crafted = Velupack({"extract", dir / "Crafted.exe", dir / "crafted"});
  // The second x.jss is refused, which makes the run fail with exit code 1 while it goes on with
  // the other records.
  EXPECT_EQ(crafted.rc, 1);
  EXPECT_NE(crafted.out.find("FAIL  Jaws 2024/JawsScriptPath/x.jss: a file of this run is already there"),
            std::string::npos)
      << crafted.out;
  // The first record keeps the path: "one" stays and "two" does not replace it.
  EXPECT_EQ(FileText(dir.path / "crafted/Jaws 2024/JawsScriptPath/x.jss"), "one");
  // "%User%" becomes the folder User, the drive "C:" becomes "C_", and the device name "con"
  // becomes "_con", so the file stays under the output folder.
  EXPECT_EQ(FileText(dir.path / "crafted/Jaws 2024/User/C_/evil/_con/y.jss"), "far");
}

// Without CreationDate, the date is SOURCE_DATE_EPOCH: two builds of the same inputs are the same
// bytes. --set puts a release's version in without editing the manifest.
TEST(VelupackBuild, ReproducibleBuildsAndCommandLineValues) {
  TempDir dir;
  dir.Write("VeLu.exe", test::PeStub(0, 0));
  std::string manifest = FileText(test::SourcePath("examples/notepad.ini"));
  // Removes the text from CreationDate up to Comments, so the date has to come from
  // SOURCE_DATE_EPOCH.
  manifest = manifest.substr(0, manifest.find("CreationDate")) + manifest.substr(manifest.find("Comments"));
  const fs::path ini = test::SourcePath("examples/notepad.ini");
  dir.Write("notepad.ini", manifest);
  // The edited manifest lives in dir, so the example's notepad folder is linked beside it for its
  // relative sources to resolve.
  fs::create_directory_symlink(fs::path(ini).parent_path() / "notepad", dir.path / "notepad");
  const auto build = [&](const std::string& output, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"build", dir / "notepad.ini", "-o", dir / output, "--stub", dir / "VeLu.exe"};
    args.insert(args.end(), more.begin(), more.end());
    return Velupack(args);
  };
  {
    // The epoch is set only in this block. ScopedEpoch's destructor unsets it before the bad value
    // is set below.
    ScopedEpoch epoch("1780000000");
    ASSERT_EQ(build("One.exe").rc, 0);
    ASSERT_EQ(build("Two.exe").rc, 0);
    // The --set key is matched whatever its case ("creationdate"), and a given CreationDate
    // replaces the epoch's date.
    ASSERT_EQ(build("Three.exe", {"--set", "ScriptVersion=1.3", "--set", "creationdate=2027-01-02"}).rc, 0);
  }
  EXPECT_EQ(FileBytes(dir.path / "One.exe"), FileBytes(dir.path / "Two.exe"));
  const Ran one = Velupack({"inspect", dir / "One.exe"});
  // With no CreationDate, the Created line shows the time given by SOURCE_DATE_EPOCH.
  EXPECT_NE(one.out.find("  Created: 2026-05-28 20:26:40 (label"), std::string::npos) << one.out;
  const Ran three = Velupack({"inspect", dir / "Three.exe"});
  EXPECT_NE(three.out.find("  Script version: 1.3\n"), std::string::npos) << three.out;
  EXPECT_NE(three.out.find("  Created: 2027-01-02 00:00:00"), std::string::npos) << three.out;

  // A SOURCE_DATE_EPOCH that is not a number fails the build with exit code 1 and writes no file.
  ScopedEpoch bad("yesterday");
  const Ran r = build("Four.exe");
  EXPECT_EQ(r.rc, 1);
  EXPECT_NE(r.err.find("SOURCE_DATE_EPOCH=\"yesterday\" is not a number of seconds"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir.path / "Four.exe"));
}

// Exit codes: 0 done, 1 failure (a missing or unreadable input included), 2 the command line.
TEST(VelupackCommands, ExitCodesAndMessages) {
  TempDir dir;
  dir.Write("notes.txt", "not an installer");
  const struct {
    std::vector<std::string> args;
    int rc;
    std::string expected;  // in what the command prints
  } cases[] = {
      {{"inspect", dir / "missing.exe"}, 1, "cannot open " + (dir / "missing.exe") + ": no such file or folder"},
      {{"inspect", dir.path.string()}, 1, ": it is a folder"},
      {{"inspect", dir / "notes.txt"}, 1, "no valid package"},
      {{"verify", dir / "missing.exe"}, 1, "cannot open"},
      {{"extract", dir / "missing.exe", dir / "out"}, 1, "cannot open"},
      {{"build", dir / "missing.ini", "--stub", dir / "notes.txt"}, 1, "cannot read the manifest"},
      {{"verify", dir / "notes.txt", "--against"}, 2, "--against needs a value"},
      {{"inspect"}, 2, "usage: velupack inspect Setup.exe"},
      {{"inspect", "a", "b"}, 2, "usage: velupack inspect"},
      {{"build", "m.ini", "--colour"}, 2, "unknown option \"--colour\""},
      {{"extract", "Setup.exe"}, 2, "usage: velupack extract"},
      {{"init"}, 2, "usage: velupack init"},
      {{"frobnicate"}, 2, "unknown command \"frobnicate\""},
      {{}, 2, "velupack build MANIFEST"},
      // Help for every command, and the version.
      {{"build", "--help"}, 0, "usage: velupack build MANIFEST [-o Setup.exe]"},
      {{"help", "verify"}, 0, "--against MANIFEST"},
      {{"extract", "-h"}, 0, "DIR/Jaws 2024/JawsScriptPath/Notepad.jss"},
      {{"init", "--help"}, 0, "velupack init FOLDER [-o pack.ini]"},
      {{"inspect", "--help"}, 0, "whether the installer is signed"},
      {{"help", "nothing"}, 2, "unknown command \"nothing\""},
      {{"--help"}, 0, "Exit codes: 0 done, 1 failure"},
      {{"--version"}, 0, "velupack "},
  };
  for (const auto& c : cases) {
    // The two streams are searched as one, so a case does not depend on which stream a message
    // goes to.
    const Ran r = Velupack(c.args);
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    EXPECT_EQ(r.rc, c.rc) << line << "\n" << r.out << r.err;
    EXPECT_NE((r.out + r.err).find(c.expected), std::string::npos) << line << "\n" << r.out << r.err;
  }
}

// --- what a Windows console shows ----------------------------------------------------------------

TEST(VelupackConsole, Utf8AsItsLettersOtherBytesAsWindows1252AndCutSequencesWaitForTheirRest) {
  // DecodeForConsole appends what it decodes to shown and returns how many bytes it used. Bytes it
  // leaves unused wait for the next write unless final is set.
  const struct {
    std::string bytes;
    bool final;
    std::u16string shown;
    std::size_t taken;
  } cases[] = {
      {"Wrote Setup.exe\r\n", false, u"Wrote Setup.exe\r\n", 17},
      {"Installé.exe", false, u"Installé.exe", 13},
      {"manquant \xCE\xA9 \xF0\x9F\x98\x80", false, u"manquant \u03A9 \U0001F600", 16},
      // A Windows-1252 script from merge-preview: each byte is its letter.
      {"Script \xC9" "dition (\x80 \x9C)", false, u"Script \u00C9dition (\u20AC \u0153)", 20},
      {"\x81\x8D", false, u"\u0081\u008D", 2},
      // A UTF-8 sequence cut at the end of a write waits for the rest...
      {"caf\xC3", false, u"caf", 3},
      {"\xE2\x82", false, u"", 0},
      // ...unless nothing more comes, or what follows cannot complete it.
      {"caf\xC3", true, u"caf\u00C3", 4},
      {"\xC3" "d", false, u"\u00C3d", 2},
      // A Windows-1252 letter at the end looks like the start of one: it waits too.
      {"fin \xC9", false, u"fin ", 4},
      {"\xC9", true, u"\u00C9", 1},
  };
  for (const auto& c : cases) {
    // shown starts with "<" to check that the function appends to it rather than replacing it.
    std::u16string shown = u"<";
    EXPECT_EQ(DecodeForConsole(c.bytes, c.final, shown), c.taken) << c.bytes;
    EXPECT_EQ(shown, u"<" + c.shown) << c.bytes;
  }
  // Written in two pieces, split inside a letter: the same text as in one piece.
  const std::string whole = "Éditeur \xF0\x9F\x98\x80 fin";
  // Every split from 0 to the full length is tried, so some splits fall inside the two-byte É and
  // inside the four-byte emoji.
  for (std::size_t split = 0; split <= whole.size(); ++split) {
    std::string pending = whole.substr(0, split);
    std::u16string shown;
    // The first call keeps back a cut sequence. Erasing only the bytes it used leaves the rest in
    // pending, to be completed by the second piece.
    pending.erase(0, DecodeForConsole(pending, false, shown));
    pending += whole.substr(split);
    // With final set, the second call must use everything, so pending ends empty.
    pending.erase(0, DecodeForConsole(pending, true, shown));
    EXPECT_EQ(shown, u"Éditeur \U0001F600 fin") << split;
    EXPECT_EQ(pending, "") << split;
  }
}

// --- the README ---------------------------------------------------------------------------------

// The README shows examples/notepad.ini itself, and that manifest builds as it is.
TEST(VelupackReadme, TheSampleManifestIsTheExampleAndBuilds) {
  const std::string readme = test::ReadText(test::SourcePath("README.md"));
  const std::size_t section = readme.find("### The manifest");
  ASSERT_NE(section, std::string::npos);
  // The sample is the first ```ini block after the "### The manifest" heading.
  const std::size_t open = readme.find("```ini\n", section);
  ASSERT_NE(open, std::string::npos);
  // 7 is the length of "```ini\n": three backticks, "ini" and the newline. The sample runs up to
  // the next closing fence.
  const std::size_t start = open + 7, end = readme.find("```\n", start);
  ASSERT_NE(end, std::string::npos);
  const std::string sample = readme.substr(start, end - start);
  // The README's block must equal the example file byte for byte.
  EXPECT_EQ(sample, test::ReadText(test::SourcePath("examples/notepad.ini")));

  std::vector<std::string> errors;
  // Parsed with the example's own path, so its relative sources resolve in the examples folder.
  const auto m = ParseManifest(test::SourcePath("examples/notepad.ini"), sample, 0, errors);
  ASSERT_TRUE(m.has_value()) << (errors.empty() ? "" : errors[0]);
  TempDir dir;
  std::vector<BuiltFile> built;
  std::string error;
  // Builds through BuildInstaller directly, then checks the result with verify --against, so the
  // shown manifest really builds and matches its sources.
  ASSERT_TRUE(BuildInstaller(*m, test::PeStub(0, 0), dir.path / "Setup.exe", built, error)) << error;
  EXPECT_EQ(Velupack({"verify", dir / "Setup.exe", "--against", test::SourcePath("examples/notepad.ini")}).rc, 0);
}

}  // namespace
}  // namespace velu::velupack
