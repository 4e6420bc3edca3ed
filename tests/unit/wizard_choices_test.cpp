// The choices the wizard's pages write as the user leaves them, walked with every preselection
// taken, are the choices the preselection rules give for the same machine and package: what a
// run without a window builds from the same rules.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/main.h"
#include "app_example_installer.h"
#include "app_package_builder.h"
#include "jaws_fake_layout.h"
#include "session/preselection.h"
#include "wizard_walk.h"

namespace velu::test {
namespace {

using platform::Event;
using session::Action;
using Act = std::function<Event(RecordingUi&)>;

// Runs the program and does `acts` one by one, each once the focus has settled; returns the
// choices every run of the operations was given.
std::vector<session::Choices> Drive(FakePlatform& fake, const std::vector<Act>& acts) {
  std::vector<std::string> calls;
  std::vector<session::Choices> runs;
  std::size_t next = 0;
  fake.ui.maxIdleWaits = 1000;
  fake.ui.onWait = [&](RecordingUi& ui) {
    if (ui.waits.back().has_value() || !ui.events.empty()) return;
    if (next < acts.size()) ui.events.push_back(acts[next++](ui));
  };
  platform::Platform p = fake.Get();
  EXPECT_EQ(app::Main(p, MakeFakeOperations(calls, nullptr, &runs)), 0);
  fake.ui.onWait = nullptr;
  EXPECT_EQ(next, acts.size()) << "the walk stopped early";
  return runs;
}

// What the rules preselect for `action` on the same machine, as a run without a window opens it.
session::Choices Preselected(FakePlatform& fake, Action action) {
  session::Session session{fake.Get()};
  EXPECT_EQ(app::OpenSession(session), package::ScanResult::Ok);
  return session::Preselect(session, action);
}

PackageBuilder OneGroupPack() {
  PackageBuilder b;
  b.info.applicationName = "Bloc-notes";
  b.info.scriptName = "Notepad";
  b.groups = {{"2024", "notepad"}};
  b.files = {{"Notepad.jss", "%JawsScriptPath%\\", 0, 1, package::file_flags::Compile, "Script A ()\r\nEndScript\r\n"},
             {"Lisez-moi.txt", "%MyDoc%\\Notepad\\", 0, 0, package::file_flags::Optional, "Bonjour"},
             {"Aide.jsd", "%JawsScriptPath%\\", 0, 0, 0, "Aide"}};
  return b;
}

TEST(WizardChoices, TheWizardsPreselectionIsTheRulesOne) {
  const Act next = kAltS;
  const Act run = Click(Control::ActionButton);
  struct Case {
    const char* what;
    std::function<void(FakePlatform&)> machine;
    std::string installer;  // the program with its package
    Action action;
    std::vector<Act> acts;
    std::function<void(const session::Choices&)> check = nullptr;  // what the case is about
  };
  const auto twoVersions = [](FakePlatform& fake) {
    AddJawsVersion(fake, {"2024", {"fra", "enu", "deu"}, {"fra"}});
    AddJawsVersion(fake, {"2020", {"enu", "deu"}, {"fra"}});
  };
  const auto running2020 = [twoVersions](FakePlatform& fake) {
    twoVersions(fake);
    fake.processes.AddRunning(412, "jfw.exe", ProgramFolder("2020"));
  };
  const std::string example = ExampleInstaller();
  const std::vector<Case> cases = {
      {"the running JAWS, its group, a language without French", running2020, example, Action::InstallAfterBackup,
       {next, next, next, next, next, run},
       [](const session::Choices& c) {
         EXPECT_EQ(c.group, 1);                 // Jaws 2020
         EXPECT_EQ(c.target.language, "deu");  // the first it has: deu, enu
         EXPECT_EQ(c.restart, jaws::RestartChoice::AskIfRunning);
       }},
      {"no JAWS running: the newest, in French, the first group", twoVersions, example, Action::InstallAfterBackup,
       {next, next, next, next, next, run},
       [](const session::Choices& c) {
         EXPECT_EQ(c.group, 0);
         EXPECT_EQ(c.target.language, "fra");
         EXPECT_EQ(c.files.size(), 4u);  // the optional key map unticked
         EXPECT_FALSE(c.files.at(0).ticked);
       }},
      {"a copy: the folder the program was started from", running2020, example, Action::CopyToFolder,
       {next, Choose(Control::ActionCombo, 2), next, next, next, next, run},
       [](const session::Choices& c) { EXPECT_EQ(c.target.folder, "C:\\Users\\u\\Downloads\\"); }},
      {"the removal: the merge files only", running2020, example, Action::RemoveAssociation,
       {next, Choose(Control::ActionCombo, 3), next, next, next, next, run},
       [](const session::Choices& c) { EXPECT_EQ(c.files.size(), 1u); }},
      {"one group: no group page", twoVersions, OneGroupPack().Build(), Action::InstallAfterBackup,
       {next, next, next, next, run},
       [](const session::Choices& c) { EXPECT_EQ(c.restart, jaws::RestartChoice::Never); }},
      {"no JAWS at all: the chosen folder", [](FakePlatform&) {}, OneGroupPack().Build(), Action::Install,
       {next, Choose(Control::ActionCombo, 0), next, next, next, run},
       [](const session::Choices& c) {
         EXPECT_EQ(c.target.folder, "C:\\Users\\u\\Downloads\\");
         EXPECT_EQ(c.target.installation, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakePlatform fake;
    c.machine(fake);
    fake.files.AddFile(fake.shell.executable, c.installer);
    const std::vector<session::Choices> runs = Drive(fake, c.acts);
    ASSERT_EQ(runs.size(), 1u);
    const session::Choices expected = Preselected(fake, c.action);
    EXPECT_EQ(runs[0].action, expected.action);
    EXPECT_EQ(runs[0].target, expected.target);
    EXPECT_EQ(runs[0].group, expected.group);
    EXPECT_EQ(runs[0].files, expected.files);
    EXPECT_EQ(runs[0].aliases, expected.aliases);
    EXPECT_EQ(runs[0].restart, expected.restart);
    EXPECT_EQ(runs[0], expected);
    if (c.check) c.check(runs[0]);
  }
}

}  // namespace
}  // namespace velu::test
