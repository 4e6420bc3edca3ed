// Finding running programs and marking the running JAWS.
#include <gtest/gtest.h>

#include "jaws/processes.h"
#include "jaws_fake_layout.h"

namespace velu::jaws {
namespace {

using test::FakePlatform;

// A lone name is trimmed and compared whole, ignoring case, so "xjfw.exe" never matches "jfw.exe".
// A list of braced names matches any of them, and the winner is the first match in snapshot order,
// not list order: explorer.exe (11) was added before a.exe (13). A blank name or an unclosed brace
// gives 0.
TEST(JawsProcesses, FindProcessByOneOrSeveralNamesIgnoringCase) {
  FakePlatform fake;
  fake.processes.AddRunning(10, "xjfw.exe");
  fake.processes.AddRunning(11, "explorer.exe");
  fake.processes.AddRunning(12, "JScript.exe");
  fake.processes.AddRunning(13, "a.exe");
  EXPECT_EQ(FindProcess(fake.processes, ""), 0u);
  EXPECT_EQ(FindProcess(fake.processes, "   "), 0u);
  EXPECT_EQ(FindProcess(fake.processes, "jfw.exe"), 0u);  // xjfw.exe is another program
  EXPECT_EQ(FindProcess(fake.processes, "  jscript.EXE "), 12u);
  EXPECT_EQ(FindProcess(fake.processes, "{jfw.exe}{a.exe}"), 13u);
  EXPECT_EQ(FindProcess(fake.processes, "{a.exe}{explorer.exe}"), 11u);  // snapshot order
  EXPECT_EQ(FindProcess(fake.processes, "{jfw.exe"), 0u);
}

// Both id 0 and an id absent from the snapshot give an empty folder.
TEST(JawsProcesses, ImageFolderOfProcess) {
  FakePlatform fake;
  fake.processes.AddRunning(7, "jfw.exe", "C:\\JAWS\\");
  EXPECT_EQ(ProcessImageFolder(fake.processes, 0), "");
  EXPECT_EQ(ProcessImageFolder(fake.processes, 7), "C:\\JAWS\\");
  EXPECT_EQ(ProcessImageFolder(fake.processes, 8), "");
}

// Discovery yields user and shared entries for 2020 and 10.0 and a user entry for 9.0 (no shared
// languages). With the chosen-folder entry appended, that makes six. 9.0 is given no Target, so
// its install path is a lone separator.
struct Detect {
  FakePlatform fake;
  std::vector<JawsInstallation> list;
  Detect() {
    for (const char* key : {"2020", "10.0"}) test::AddJawsVersion(fake, {key, {"fra"}, {"fra"}});
    test::AddJawsVersion(fake, {"9.0", {"fra"}, {}, false});  // no Target: installPath "\"
    DiscoverInstallations(list, fake.registry, fake.files, fake.shell);
    list.push_back(ChosenFolderEntry());
  }
};

// The image folder matches the install path even though the letter case differs. Both 2020 entries
// get the running suffix and flag, and the major version is returned as text.
TEST(JawsProcesses, RunningJawsMarkedInAnyLetterCase) {
  Detect d;
  d.fake.processes.AddRunning(40, "JFW.EXE", "C:\\PROGRAM FILES\\Freedom Scientific\\jaws\\2020\\");
  EXPECT_EQ(DetectRunningJaws(d.list, d.fake.processes), "2020");
  ASSERT_EQ(d.list.size(), 6u);
  EXPECT_EQ(d.list[0].name, "Mes paramètres de jaws 2020 en fonctionnement");
  EXPECT_EQ(d.list[1].name, "Paramètres partagés de jaws 2020 en fonctionnement");
  EXPECT_TRUE(d.list[0].running && d.list[1].running);
  for (std::size_t i = 2; i < d.list.size(); ++i) EXPECT_FALSE(d.list[i].running) << d.list[i].name;
}

// Process 41 comes first in the snapshot, so 10.0 wins even though 2020 is also running. Its
// folder lacks the trailing separator, which is added before comparing. The result is the major
// "10", not the key "10.0", and index 2 is the 10.0 user entry.
TEST(JawsProcesses, FirstJfwInSnapshotOrderDecidesAndFolderGetsItsSeparator) {
  Detect d;
  std::string folder = test::ProgramFolder("10.0");
  folder.pop_back();
  d.fake.processes.AddRunning(41, "jfw.exe", folder);
  d.fake.processes.AddRunning(42, "jfw.exe", test::ProgramFolder("2020"));
  EXPECT_EQ(DetectRunningJaws(d.list, d.fake.processes), "10");
  EXPECT_FALSE(d.list[0].running);
  EXPECT_TRUE(d.list[2].running);
}

// Neither an empty snapshot nor a jfw.exe whose image folder cannot be read marks any entry.
TEST(JawsProcesses, NothingMarkedWithoutJawsOrWithUnreadableFolder) {
  Detect d;
  EXPECT_EQ(DetectRunningJaws(d.list, d.fake.processes), "");
  d.fake.processes.AddRunning(43, "jfw.exe");  // image folder unreadable
  EXPECT_EQ(DetectRunningJaws(d.list, d.fake.processes), "");
  for (const auto& e : d.list) EXPECT_FALSE(e.running) << e.name;
}

// A process whose folder equals 9.0's separator-only install path still marks nothing.
TEST(JawsProcesses, VersionWithoutTargetIsNeverRunning) {
  Detect d;
  d.fake.processes.AddRunning(44, "jfw.exe", "\\");
  EXPECT_EQ(DetectRunningJaws(d.list, d.fake.processes), "");
  for (const auto& e : d.list) EXPECT_FALSE(e.running) << e.name;
}

}  // namespace
}  // namespace velu::jaws
