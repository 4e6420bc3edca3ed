// Discovery of the JAWS installations and the registry reads it relies on.
#include <gtest/gtest.h>

#include "core/macros.h"
#include "jaws/installation.h"
#include "jaws_fake_layout.h"

namespace velu::jaws {
namespace {

using platform::RegistryRoot;
using test::FakeJawsVersion;
using test::FakePlatform;

// Seeding the list with a chosen-folder entry makes a leftover visible: the count check ties the
// return value to the final length, so each test through this helper also checks that count.
std::vector<JawsInstallation> Discover(FakePlatform& fake) {
  std::vector<JawsInstallation> list{ChosenFolderEntry()};  // emptied first
  const int found = DiscoverInstallations(list, fake.registry, fake.files, fake.shell);
  EXPECT_EQ(found, static_cast<int>(list.size()));
  return list;
}

// Collects display names in list order, so one vector comparison checks both the naming and the
// sort.
std::vector<std::string> Names(const std::vector<JawsInstallation>& list) {
  std::vector<std::string> names;
  for (const auto& e : list) names.push_back(e.name);
  return names;
}

// Keys are added out of order and come back by numeric major version, highest first (2020, 10, 9,
// 5), with the user entry before the shared one of the same version. 5.0 gets only a user entry
// because the layout puts languages for versions below 6 in the program's SETTINGS folder and
// ignores the shared list.
TEST(JawsDiscovery, OrdersByMajorVersionWithUserBeforeShared) {
  FakePlatform fake;
  for (const char* key : {"5.0", "10.0", "2020", "9.0"})
    test::AddJawsVersion(fake, {key, {"fra"}, {"fra"}});
  const auto list = Discover(fake);
  EXPECT_EQ(Names(list), (std::vector<std::string>{
                             "Mes paramètres de jaws 2020", "Paramètres partagés de jaws 2020",
                             "Mes paramètres de jaws 10.0", "Paramètres partagés de jaws 10.0",
                             "Mes paramètres de jaws 9.0", "Paramètres partagés de jaws 9.0",
                             "Mes paramètres de jaws 5.0"}));

  // The newest user entry carries its roaming settings base, languages joined with a trailing bar,
  // and no running flag. Language and destination stay empty until something chooses them.
  const JawsInstallation& v2020 = list[0];
  EXPECT_EQ(v2020.versionKey, "2020");
  EXPECT_EQ(v2020.majorVersion, 2020);
  EXPECT_EQ(v2020.kind, InstallationKind::UserSettings);
  EXPECT_EQ(v2020.installPath, test::ProgramFolder("2020"));
  EXPECT_EQ(v2020.runtimePath, test::RuntimeFolder("2020"));
  EXPECT_EQ(v2020.scriptBasePath, "C:\\Users\\u\\AppData\\Roaming\\Freedom Scientific\\JAWS\\2020\\Settings\\");
  EXPECT_EQ(v2020.languages, "fra|");
  EXPECT_FALSE(v2020.running);
  EXPECT_TRUE(v2020.language.empty() && v2020.destinationFolder.empty());

  // The shared entry differs from the user entry only in kind and settings base; install and
  // runtime paths are the same.
  const JawsInstallation& shared = list[1];
  EXPECT_EQ(shared.kind, InstallationKind::SharedSettings);
  EXPECT_EQ(shared.scriptBasePath, "C:\\ProgramData\\Freedom Scientific\\JAWS\\2020\\Settings\\");
  EXPECT_EQ(shared.installPath, v2020.installPath);
  EXPECT_EQ(shared.runtimePath, v2020.runtimePath);

  // Index 6 is the 5.0 user entry: settings sit below the program folder and the runtime path is
  // empty, since the layout writes no runtime key below version 6.
  const JawsInstallation& old = list[6];
  EXPECT_EQ(old.scriptBasePath, old.installPath + "SETTINGS\\");
  EXPECT_EQ(old.runtimePath, "");
}

// Without an application data folder of the user's (or of all users), its settings are not
// listed at all: never a relative folder below wherever the program runs, where a folder
// "Freedom Scientific\JAWS\2024\Settings\fra" would pass for them.
TEST(JawsDiscovery, AnUnknownApplicationDataFolderListsNothingForIt) {
  // Each pass blanks one application data folder. The decoy under Downloads ends in the same
  // settings tail, and the loop at the end requires every path the fake file system was asked
  // about to be absolute.
  for (const bool user : {true, false}) {
    SCOPED_TRACE(user ? "no user application data" : "no common application data");
    FakePlatform fake;
    test::AddJawsVersion(fake, {"2024", {"fra"}, {"fra"}});
    test::AddJawsVersion(fake, {"5.0", {"fra"}, {}});
    fake.files.AddFolder("C:\\Users\\u\\Downloads\\Freedom Scientific\\JAWS\\2024\\Settings\\fra");
    (user ? fake.shell.appData : fake.shell.commonAppData) = "";
    const auto list = Discover(fake);
    // Only the 2024 entry whose folder is still known is listed; 5.0 is unaffected because its
    // settings live under the program folder.
    EXPECT_EQ(Names(list), (std::vector<std::string>{user ? "Paramètres partagés de jaws 2024" : "Mes paramètres de jaws 2024",
                                                     "Mes paramètres de jaws 5.0"}));
    for (const std::string& path : fake.files.accessed()) EXPECT_TRUE(core::IsAbsolutePath(path)) << path;
  }
}

// 17.5 and 17.0 share major 17 and keep the order in which they were added to the registry, so
// equal majors do not reorder. "Beta" parses to 0 and sorts after everything.
TEST(JawsDiscovery, EqualMajorVersionsKeepRegistryOrderAndOddKeysSortLast) {
  FakePlatform fake;
  for (const char* key : {"Beta", "17.5", "17.0", "2024"})
    test::AddJawsVersion(fake, {key, {"enu"}, {}});
  const auto list = Discover(fake);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].versionKey, "2024");
  EXPECT_EQ(list[1].versionKey, "17.5");
  EXPECT_EQ(list[2].versionKey, "17.0");
  EXPECT_EQ(list[3].versionKey, "Beta");
  EXPECT_EQ(list[3].majorVersion, 0);
  // Treated as a version before 6: settings under the program folder, no RunTime.
  EXPECT_EQ(list[3].scriptBasePath, test::ProgramFolder("Beta") + "SETTINGS\\");
  EXPECT_EQ(list[3].runtimePath, "");
}

// Only leading decimal digits count: "7beta" gives 7, a leading letter gives 0, and a run too
// large for int is clamped to 2147483647 instead of wrapping.
TEST(JawsDiscovery, MajorVersionReadsLeadingDigitsOnly) {
  EXPECT_EQ(MajorVersionOf("10.0"), 10);
  EXPECT_EQ(MajorVersionOf("2020"), 2020);
  EXPECT_EQ(MajorVersionOf("7beta"), 7);
  EXPECT_EQ(MajorVersionOf("v10"), 0);
  EXPECT_EQ(MajorVersionOf(""), 0);
  EXPECT_EQ(MajorVersionOf("99999999999999999999"), 2147483647);
}

// Folders named by three characters in any letter case are kept as named, including one ending in
// a non-ASCII letter. Two- and four-character names are dropped, and a three-letter file is
// skipped because only folders count. A missing base gives an empty string.
TEST(JawsDiscovery, OnlyThreeLetterFoldersAreLanguages) {
  FakePlatform fake;
  const std::string base = "C:\\S\\";
  for (const char* folder : {"en", "fran", "ENU", "deu", "fr\u00e9", "fra\u00e9"}) fake.files.AddFolder(base + folder);
  fake.files.AddFile(base + "abc", "a file, not a folder");
  EXPECT_EQ(ListLanguageFolders(fake.files, base), "deu|ENU|fr\u00e9|");
  EXPECT_EQ(ListLanguageFolders(fake.files, "C:\\Missing\\"), "");
}

// 2024 yields only its shared entry and 12.0, with no language anywhere, yields none. For 11.0 the
// missing Target and runtime key both show up as a lone separator in the paths.
TEST(JawsDiscovery, VersionsWithoutLanguagesOrTargetOrRuntime) {
  FakePlatform fake;
  test::AddJawsVersion(fake, {"2024", {}, {"fra"}});             // shared only
  test::AddJawsVersion(fake, {"11.0", {"fra"}, {}, false, false});  // no Target, no RunTime
  test::AddJawsVersion(fake, {"12.0", {}, {}});                   // no language at all
  const auto list = Discover(fake);
  ASSERT_EQ(Names(list), (std::vector<std::string>{"Paramètres partagés de jaws 2024",
                                                   "Mes paramètres de jaws 11.0"}));
  EXPECT_EQ(list[1].installPath, "\\");
  EXPECT_EQ(list[1].runtimePath, "\\");
}

// With no registry key the list is empty and the count 0 (checked in Discover), so the seeded
// entry is gone as well.
TEST(JawsDiscovery, NoJawsKeyGivesAnEmptyList) {
  FakePlatform fake;
  EXPECT_TRUE(Discover(fake).empty());
}

// Only trailing NULs are stripped: the 13-character value loses its final NUL, and a value made
// only of NULs becomes empty. A missing value, or the same key under another root, also reads as
// empty rather than failing.
TEST(JawsDiscovery, RegistryStringsLoseOnlyTheirTerminators) {
  FakePlatform fake;
  const std::string key = "SOFTWARE\\Test";
  fake.registry.SetValue(RegistryRoot::LocalMachine, key, "WithNul", std::string("C:\\JAWS\\2024\0", 13));
  fake.registry.SetValue(RegistryRoot::LocalMachine, key, "WithoutNul", "C:\\JAWS\\2024");
  fake.registry.SetValue(RegistryRoot::LocalMachine, key, "OnlyNuls", std::string("\0\0", 2));
  fake.registry.SetValue(RegistryRoot::LocalMachine, key, "Empty", "");
  const auto read = [&](const char* name) {
    return ReadRegistryString(fake.registry, RegistryRoot::LocalMachine, key, name);
  };
  EXPECT_EQ(read("WithNul"), "C:\\JAWS\\2024");
  EXPECT_EQ(read("WithoutNul"), "C:\\JAWS\\2024");
  EXPECT_EQ(read("OnlyNuls"), "");
  EXPECT_EQ(read("Empty"), "");
  EXPECT_EQ(read("Missing"), "");
  EXPECT_EQ(ReadRegistryString(fake.registry, RegistryRoot::CurrentUser, key, "WithNul"), "");
}

// Subkeys are read by index: index 1 gives the second key, and both an index past the end and a
// missing parent give an empty name, which marks the end.
TEST(JawsDiscovery, SubkeyNamesByIndexAndEmptyPastTheEnd) {
  FakePlatform fake;
  fake.registry.AddKey(RegistryRoot::LocalMachine, "SOFTWARE\\K\\a");
  fake.registry.AddKey(RegistryRoot::LocalMachine, "SOFTWARE\\K\\b");
  EXPECT_EQ(ReadSubkeyName(fake.registry, RegistryRoot::LocalMachine, "SOFTWARE\\K", 1), "b");
  EXPECT_EQ(ReadSubkeyName(fake.registry, RegistryRoot::LocalMachine, "SOFTWARE\\K", 2), "");
  EXPECT_EQ(ReadSubkeyName(fake.registry, RegistryRoot::LocalMachine, "SOFTWARE\\None", 0), "");
}

}  // namespace
}  // namespace velu::jaws
