#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "builder.h"
#include "commands.h"
#include "core/log.h"
#include "manifest.h"
#include "md5.h"
#include "package/extraction.h"
#include "package/package_reader.h"
#include "package/password.h"
#include "support/fake_platform.h"
#include "support/fixtures.h"
#include "unit/package_test_payload.h"

namespace velu::velupack {
namespace {

namespace fs = std::filesystem;
using package::ScanResult;

constexpr const char* kExe = "C:\\Setup.exe";

std::vector<std::uint8_t> FileBytes(const fs::path& p) { return test::ReadBytes(p.string()); }

Manifest ParseExample() {
  const fs::path path = test::SourcePath("examples/notepad.ini");
  std::vector<std::string> errors;
  auto m = ParseManifest(path, test::ReadText(path.string()), 0, errors);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
  return m ? *m : Manifest{};
}

// A temporary folder of our own, removed afterwards.
struct TempDir {
  fs::path path;
  TempDir() {
    path = fs::temp_directory_path() /
           ("velupack_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path Write(const std::string& name, const std::string& content) const {
    const fs::path p = path / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
    return p;
  }
};

TEST(Md5, KnownDigestsAndTheSystemsDigestAgree) {
  EXPECT_EQ(Md5Hex(nullptr, 0), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5Hex(reinterpret_cast<const std::uint8_t*>("abc"), 3), "900150983cd24fb0d6963f7d28e17f72");
  test::FakeCrypto system;
  std::vector<std::uint8_t> bytes;
  for (int n = 0; n < 300; ++n) {
    EXPECT_EQ(Md5Hex(bytes.data(), bytes.size()), system.Md5Hex(bytes.data(), bytes.size())) << n;
    bytes.push_back(static_cast<std::uint8_t>(n * 37 + 11));
  }
}

// The sample pack built by velupack reads back with the installer's reader to exactly the
// manifest's data, and every file extracts to its source bytes; signed or not.
TEST(VelupackRoundTrip, ExamplePackReadsBackExactly) {
  const Manifest m = ParseExample();
  ASSERT_EQ(m.groups.size(), 2u);
  std::vector<std::vector<std::uint8_t>> contents;
  for (const ManifestFile& f : m.files) contents.push_back(FileBytes(f.source));
  std::vector<BuiltFile> built;
  const std::vector<std::uint8_t> payload = BuildPayload(m, contents, &built);

  bool sawStored = false, sawPacked = false;
  for (const BuiltFile& b : built) (b.size == b.packedSize ? sawStored : sawPacked) = true;
  EXPECT_TRUE(sawStored);
  EXPECT_TRUE(sawPacked);

  for (bool signedInstaller : {false, true}) {
    std::string stub = test::PeStub(0, 0);
    std::string tail;
    if (signedInstaller) {
      const std::size_t end = stub.size() + payload.size();
      const std::size_t padding = (8 - end % 8) % 8;
      stub = test::PeStub(static_cast<std::uint32_t>(end + padding), 64);
      tail = std::string(padding, '\0') + std::string(64, '\x7E');
    }
    std::vector<std::uint8_t> exe(stub.begin(), stub.end());
    exe.insert(exe.end(), payload.begin(), payload.end());
    exe.insert(exe.end(), tail.begin(), tail.end());

    test::FakePlatform fake;
    core::Log log{fake.ui};
    package::Package p;
    fake.files.AddFile(kExe, exe);
    ASSERT_EQ(package::ScanPackage(p, fake.files, fake.ui, log, kExe), ScanResult::Ok);
    const package::PackageInfo& i = p.info;
    EXPECT_EQ(i.creationDate, m.creationDate);
    EXPECT_EQ(i.applicationName, "Bloc-notes");
    EXPECT_EQ(i.author, "\xC3\x89lise Martin");
    EXPECT_EQ(i.comments, m.comments);
    EXPECT_NE(i.comments.find('\n'), std::string::npos);
    const std::vector<std::string> got = {i.applicationVersion, i.recommendedWith, i.recommendedJaws,
                                          i.scriptName,         i.scriptVersion,   i.contact,
                                          i.authorSite,         i.applicationSite, i.creationLabel,
                                          i.updateSiteUrl,      i.passwordHash};
    const std::vector<std::string> want = {m.applicationVersion, m.recommendedWith, m.recommendedJaws,
                                           m.scriptName,         m.scriptVersion,   m.contact,
                                           m.authorSite,         m.applicationSite, m.creationLabel,
                                           m.updateSiteUrl,      m.passwordHash};
    EXPECT_EQ(got, want);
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
      EXPECT_EQ(e.destination, "%JawsScriptPath%\\");
      EXPECT_EQ(e.group, m.files[k].group);
      EXPECT_EQ(e.compileOrder, m.files[k].compileOrder);
      EXPECT_EQ(e.flags, m.files[k].flags);
      ASSERT_TRUE(package::ExtractFile(p, fake.files, log, &e, "", true)) << e.name;
      EXPECT_EQ(std::vector<std::uint8_t>(p.fileBuffer.begin(), p.fileBuffer.begin() + e.size), contents[k]) << e.name;
    }
    // The password of the manifest is the installer's password.
    EXPECT_TRUE(package::PasswordMatches(fake.crypto, i.passwordHash, "Cl\xC3\xA9-2024"));
  }
}

struct MistakeCase {
  const char* what;
  std::string manifest;
  std::string expected;  // "notepad.ini:LINE: ..." part
};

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

TEST(VelupackBuild, EveryMistakeIsNamedWithItsLineAndNothingIsWritten) {
  const MistakeCase cases[] = {
      {"unknown key", kGood + "Colour = blue\n", "m.ini:10: unknown key \"Colour\" in [File]"},
      {"unknown package flag", "[Package]\nFlags = RestartJawsDefault Reboot\n" + kGood.substr(10),
       "m.ini:2: unknown flag \"Reboot\""},
      {"unknown file flag", kGood + "Flags = Compile, Hidden\n", "m.ini:10: unknown flag \"Hidden\""},
      {"missing file", kGood + "[File]\nSource = nothere.jss\nDestination = %User%\nGroup = 2024\n",
       "m.ini:11: Source \"nothere.jss\" is not a file"},
      {"not Windows-1252", "[Package]\nApplicationName = Bloc\xE2\x9C\x93notes\n" + kGood.substr(39),
       "m.ini:2: ApplicationName: \"Bloc\xE2\x9C\x93notes\" cannot be written in Windows-1252"},
      {"destination without macro", kGood.substr(0, kGood.find("Destination")) + "Destination = C:\\JAWS\\\nGroup = 2024\n",
       "m.ini:8: Destination must begin with a folder macro"},
      {"destination climbing out", kGood.substr(0, kGood.find("Destination")) + "Destination = %User%\\..\\x\nGroup = 2024\n",
       "m.ini:8: Destination must not hold \"..\""},
      {"name with a separator", kGood + "Name = sub\\a.jss\n", "m.ini:6: file name \"sub\\a.jss\" must be a plain name"},
      {"name with ..", kGood + "Name = ..\n", "m.ini:6: file name \"..\" must be a plain name"},
      {"two files, one target", kGood + "[File]\nSource = b.jss\nName = A.JSS\nDestination = %JawsScriptPath%\\\nGroup = 2024\n",
       "m.ini:10: two files with one target: %JawsScriptPath%\\A.JSS (also at line 6)"},
      {"unknown group", kGood.substr(0, kGood.size() - 5) + "2020\n", "m.ini:9: no [Group] named \"2020\""},
      {"duplicate key", kGood + "Group = 2024\n", "m.ini:10: Group is given twice in this section (first at line 9)"},
      {"bad date", "[Package]\nCreationDate = 31/12/2026\n" + kGood.substr(10),
       "m.ini:2: CreationDate must read YYYY-MM-DD"},
      {"unknown section", kGood + "[Files]\n", "m.ini:10: unknown section [Files]"},
      {"no line", kGood + "just words\n", "m.ini:10: expected \"Key = Value\""},
      {"no group", kGood.substr(0, kGood.find("[Group]")) + kGood.substr(kGood.find("[File]")),
       "no [Group] section"},
      {"two startup sounds", kGood + "[File]\nSource = w.wav\nDestination = %User%\nGroup = StartupSound\n"
                                     "[File]\nSource = b.jss\nDestination = %User%\nGroup = startupsound\n",
       "m.ini:14: a second StartupSound file (the first is at line 10)"},
      {"bad storage", kGood + "Storage = Zip\n", "m.ini:10: Storage must be Compress or Store"},
  };
  for (const MistakeCase& c : cases) {
    TempDir dir;
    dir.Write("a.jss", "Script A ()\r\nEndScript\r\n");
    dir.Write("b.jss", "Script B ()\r\nEndScript\r\n");
    dir.Write("w.wav", "RIFF");
    const fs::path manifest = dir.Write("m.ini", c.manifest);
    const fs::path stub = dir.Write("VeLu.exe", test::PeStub(0, 0));
    const fs::path output = dir.path / "Setup.exe";
    std::ostringstream out, err;
    const int rc = RunVelupack({"build", manifest.string(), "-o", output.string(), "--stub", stub.string()}, "", out, err);
    EXPECT_EQ(rc, 1) << c.what;
    EXPECT_NE(err.str().find(c.expected), std::string::npos) << c.what << "\n" << err.str();
    EXPECT_NE(err.str().find("nothing written"), std::string::npos) << c.what;
    EXPECT_FALSE(fs::exists(output)) << c.what;
  }
}

TEST(VelupackBuild, RefusesAStubThatAlreadyCarriesAPackageAndNeedsAStub) {
  TempDir dir;
  dir.Write("a.jss", "x");
  const fs::path manifest = dir.Write("m.ini", kGood);
  const fs::path stub = dir.Write("VeLu.exe", "MZ\n" + test::kMarkerBytes + "\n");
  std::ostringstream out, err;
  EXPECT_EQ(RunVelupack({"build", manifest.string(), "-o", (dir.path / "S.exe").string(), "--stub", stub.string()},
                        "", out, err),
            1);
  EXPECT_NE(err.str().find("already carries a package"), std::string::npos);
  // No --stub and no VeLu.exe beside velupack.
  std::ostringstream out2, err2;
  EXPECT_EQ(RunVelupack({"build", manifest.string(), "-o", (dir.path / "S.exe").string()},
                        (dir.path / "sub" / "velupack").string(), out2, err2),
            1);
  EXPECT_NE(err2.str().find("--stub"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir.path / "S.exe"));
}

// The whole tool on real files: build, inspect, verify, extract (protected files only with the
// package's password).
TEST(VelupackCommands, BuildInspectVerifyExtract) {
  TempDir dir;
  const fs::path stub = dir.Write("VeLu.exe", test::PeStub(0, 0));
  const std::string setup = (dir.path / "Setup.exe").string();
  std::ostringstream out, err;
  ASSERT_EQ(RunVelupack({"build", test::SourcePath("examples/notepad.ini"), "-o", setup}, stub.string(), out, err), 0)
      << err.str();

  std::ostringstream inspect, e1;
  ASSERT_EQ(RunVelupack({"inspect", setup}, "", inspect, e1), 0);
  EXPECT_NE(inspect.str().find("Application: Bloc-notes 11"), std::string::npos);
  EXPECT_NE(inspect.str().find("NotepadDev.jss  [Jaws 2024]  PROTECTED"), std::string::npos) << inspect.str();
  EXPECT_NE(inspect.str().find("Welcome.wav  [startup sound]"), std::string::npos);

  std::ostringstream verify, e2;
  EXPECT_EQ(RunVelupack({"verify", setup}, "", verify, e2), 0) << verify.str();

  const fs::path plain = dir.path / "plain", withPassword = dir.path / "all";
  std::ostringstream o3, e3;
  ASSERT_EQ(RunVelupack({"extract", setup, plain.string()}, "", o3, e3), 0) << e3.str();
  EXPECT_FALSE(fs::exists(plain / "Jaws 2024" / "NotepadDev.jss"));
  EXPECT_EQ(FileBytes(plain / "Jaws 2020" / "Notepad.jss"), FileBytes(test::SourcePath("examples/notepad/2020/Notepad.jss")));
  EXPECT_EQ(FileBytes(plain / "StartupSound" / "Welcome.wav"), FileBytes(test::SourcePath("examples/notepad/Welcome.wav")));

  std::ostringstream o4, e4;
  EXPECT_EQ(RunVelupack({"extract", setup, (dir.path / "wrong").string(), "--password", "cl\xC3\xA9-2024"}, "", o4, e4), 1);
  EXPECT_FALSE(fs::exists(dir.path / "wrong"));

  std::ostringstream o5, e5;
  ASSERT_EQ(RunVelupack({"extract", setup, withPassword.string(), "--password", "Cl\xC3\xA9-2024"}, "", o5, e5), 0);
  EXPECT_EQ(FileBytes(withPassword / "Jaws 2024" / "NotepadDev.jss"),
            FileBytes(test::SourcePath("examples/notepad/2024/NotepadDev.jss")));

  // A damaged installer is reported, not crashed on.
  std::string bytes = test::ReadText(setup);
  bytes.resize(bytes.size() - 100);
  const fs::path cut = dir.Write("Cut.exe", bytes);
  std::ostringstream o6, e6;
  EXPECT_EQ(RunVelupack({"verify", cut.string()}, "", o6, e6), 1);
  EXPECT_NE(e6.str().find("no valid package"), std::string::npos);
}

}  // namespace
}  // namespace velu::velupack
