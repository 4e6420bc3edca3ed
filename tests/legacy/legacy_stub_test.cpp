// The installer of before language files (stub-1525514, built from its own sources) on a package
// with files for every language and files for German and Spanish only, built by today's velupack:
// it reads the package, lists and writes the files for every language alone, wherever it installs
// or copies, so that a German user of an old installer gets the English messages, never the
// German, Spanish and English ones written over each other.
//
// usage: legacy_stub_test SETUP.EXE FIXTURE_DIR (legacy_stub_test.sh builds SETUP.EXE)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/macros.h"
#include "jaws/installation.h"
#include "operations/install.h"
#include "package/package_reader.h"
#include "support/fake_platform.h"
#include "wizard/file_list.h"
#include "wizard/wizard_pages.h"

namespace {

using velu::platform::Control;
namespace af = velu::wizard::action_flags;

std::string gSetup, gFixture;

std::string HostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  EXPECT_TRUE(in.good()) << path;
  std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}
std::string Fixture(const std::string& file) { return HostFile(gFixture + "/" + file); }

const std::string kSettings = "C:\\Users\\u\\AppData\\Roaming\\Freedom Scientific\\JAWS\\2024\\Settings\\";
const std::string kChosenFolder = "C:\\Scripts\\";

struct OldInstaller {
  velu::test::FakePlatform fake;
  velu::wizard::Installer installer{fake.Get()};
  velu::package::ScanResult scan = velu::package::ScanResult::Invalid;

  OldInstaller() {
    fake.ui.BuildMainWindow();
    fake.files.AddFile(fake.shell.executable, HostFile(gSetup));
    scan = velu::package::ScanPackage(installer.package, fake.files, fake.ui, installer.log, fake.shell.executable);
    installer.bases = velu::core::ComputeFolderBases(fake.shell);
    velu::jaws::JawsInstallation user;
    user.name = "JAWS 2024";
    user.versionKey = "2024";
    user.majorVersion = 2024;
    user.languages = "fra|deu|esn|";
    user.installPath = "C:\\Program Files\\Freedom Scientific\\JAWS\\2024\\";
    user.scriptBasePath = kSettings;
    installer.installations = {user, velu::jaws::ChosenFolderEntry()};
    fake.files.AddFolder(kChosenFolder);
  }

  // As the target page leaves it: a language of the user's settings, or "" for the chosen folder.
  void Choose(int action, const std::string& language) {
    installer.actionFlags = action;
    if (language.empty()) {
      installer.selectedInstallation = 1;
      installer.installations[1].destinationFolder = kChosenFolder;
    } else {
      installer.selectedInstallation = 0;
      installer.installations[0].language = language;
      installer.installations[0].destinationFolder = kSettings + language + "\\";
    }
    velu::wizard::FillGroupCombo(installer);
    velu::wizard::FillFilePage(installer);
  }
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (const auto& r : fake.ui.At(Control::FileList).rows) rows.push_back(r.text);
    return rows;
  }
  // Every file the run wrote: all but the installer itself.
  std::map<std::string, std::string> Written() const {
    std::map<std::string, std::string> out;
    for (const std::string& f : fake.files.Files())
      if (f != fake.shell.executable) out[f] = *fake.files.Content(f);
    return out;
  }
};

TEST(BeforeLanguageFiles, ReadsThePackageWithItsLanguageFiles) {
  OldInstaller old;
  ASSERT_EQ(old.scan, velu::package::ScanResult::Ok);
  EXPECT_EQ(old.installer.package.groups.size(), 2u);
  EXPECT_EQ(old.installer.package.files.size(), 14u);
}

TEST(BeforeLanguageFiles, InstallsAndCopiesOnlyTheFilesForEveryLanguage) {
  const std::vector<std::string> installRows = {
      "Notepad.jsm", "Notepad.jss, A compiler en premier",
      "Notepad.velumerge.jss, Autoriser l'association avec le Default.JSS et compiler en 0ème"};
  const std::map<std::string, std::string> base = {{"Notepad.jsm", Fixture("Notepad.jsm")},
                                                   {"Notepad.jss", Fixture("Notepad.jss")},
                                                   {"Notepad.velumerge.jss", Fixture("Notepad.velumerge.jss")}};
  const struct {
    const char* what;
    int action;
    std::string language;
    std::vector<std::string> rows;
    std::string folder;  // where the three files land, as the name is joined on
  } cases[] = {
      {"German settings", af::Install, "deu", installRows, kSettings + "deu\\"},
      {"Spanish settings, after a backup", af::InstallAfterBackup, "esn", installRows, kSettings + "esn\\"},
      {"French settings", af::Install, "fra", installRows, kSettings + "fra\\"},
      {"the chosen folder", af::Install, "", installRows, kChosenFolder},
      {"a copy", af::CopyToFolder, "", {"Notepad.jsm", "Notepad.jss", "Notepad.velumerge.jss"},
       kChosenFolder + "Notepad Scripts 1.0Jaws 2024\\\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OldInstaller old;
    ASSERT_EQ(old.scan, velu::package::ScanResult::Ok);
    old.Choose(c.action, c.language);
    EXPECT_EQ(old.Rows(), c.rows);
    const bool ok = c.action == af::CopyToFolder ? velu::operations::CopyFilesToFolder(old.installer)
                                                 : velu::operations::InstallFiles(old.installer, false);
    EXPECT_TRUE(ok);
    std::map<std::string, std::string> expected;
    for (const auto& [name, bytes] : base) expected[c.folder + name] = bytes;
    EXPECT_EQ(old.Written(), expected);
  }
}

TEST(BeforeLanguageFiles, RemovesOnlyTheMergeFileForEveryLanguage) {
  OldInstaller old;
  old.Choose(af::RemoveAssociation, "deu");
  EXPECT_EQ(old.Rows(), std::vector<std::string>{"Notepad.velumerge.jss"});
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: legacy_stub_test SETUP.EXE FIXTURE_DIR\n");
    return 2;
  }
  gSetup = argv[1];
  gFixture = argv[2];
  return RUN_ALL_TESTS();
}
