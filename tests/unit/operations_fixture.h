// A run of operations on the fake platform: JAWS 2024 with French user and shared settings, a
// package read from the fake executable, and a choices value made by hand: the target, the group
// and its files, the aliases.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app_package_builder.h"
#include "core/macros.h"
#include "jaws/installation.h"
#include "jaws_fake_layout.h"
#include "package/package_reader.h"
#include "support/fake_platform.h"
#include "operations/runner.h"
#include "core/questions.h"
#include "session/choices.h"
#include "session/session.h"

namespace velu::test {

inline const std::string kUserJaws = "C:\\Users\\u\\AppData\\Roaming\\Freedom Scientific\\JAWS\\";
inline const std::string kSharedJaws = "C:\\ProgramData\\Freedom Scientific\\JAWS\\";
inline const std::string kDest = kUserJaws + "2024\\Settings\\fra\\";
inline const std::string kSharedDest = kSharedJaws + "2024\\Settings\\fra\\";
inline const std::string kBak = kDest + "Bak\\BlocNotes\\";
inline const std::string kMergeText =
    "; merge_tag BlocNotes\r\n"
    "; merge_addendinclude Include \"fin.jsh\"\r\n";
inline const std::string kSharedDefaultJss = "; shared\r\nScript SayHello ()\r\nEndScript\r\n";
inline const std::string kSharedConfigNames = "[ConfigNames]\r\nwordpad=wordpad\r\n";

// The sample pack: group "2024" with a compiled script, a merge file and a plain file; group
// "2020" with its own script.
inline PackageBuilder OperationsPackage() {
  namespace ff = package::file_flags;
  PackageBuilder b;
  b.info.creationDate = 1733760300;  // 09/12/2024 16:05
  b.info.applicationName = "Bloc-notes";
  b.info.applicationVersion = "11";
  b.info.scriptName = "BlocNotes";
  b.info.scriptVersion = "2.0";
  b.info.author = "A";
  b.info.creationLabel = "velupack";
  b.info.updateSiteUrl = "http://example.org/scripts";
  b.groups = {{"2024", "notepad;bloc"}, {"2020", "notepad"}};
  b.files = {{"notepad.jss", "%JawsScriptPath%\\", 0, 1, ff::Compile, "Script A ()\r\nEndScript\r\n"},
             {"notepad.velumerge.jss", "%JawsScriptPath%\\", 0, 0, ff::AssociateDefaultJss, kMergeText},
             {"lisezmoi.txt", "%JawsScriptPath%\\doc\\", 0, 0, 0, "Bonjour"},
             {"notepad.jss", "%JawsScriptPath%\\", 1, 1, ff::Compile, "Script Old ()\r\nEndScript\r\n"}};
  return b;
}

struct OperationsRun {
  FakePlatform fake;
  PackageBuilder package = OperationsPackage();
  session::Session session{fake.Get()};
  session::Choices choices;
  core::UiQuestions questions{fake.ui};  // the restart question as a message box
  std::set<std::string> unchecked;  // names of files the user unticked
  int group = 0;

  OperationsRun() {
    AddJawsVersion(fake, {"2024", {"fra"}, {"fra"}});
    fake.files.AddFile(kSharedDest + "Default.Jss", kSharedDefaultJss);
    fake.files.AddFile(kSharedDest + "ConfigNames.Ini", kSharedConfigNames);
    fake.ui.BuildMainWindow();
  }

  // Reads the package into the session and makes the choices by hand: the 2024 user settings
  // in French (or the chosen folder `chosenFolder` when not empty), the group, every file of the
  // group in package order (ticked unless named in `unchecked`), the group's aliases.
  void Prepare(session::Action action, const std::string& chosenFolder = "") {
    fake.files.AddFile(fake.shell.executable, package.Build());
    ASSERT_EQ(package::ScanPackage(session.package, fake.files, session.log, fake.shell.executable),
              package::ScanResult::Ok);
    session.bases = core::ComputeFolderBases(fake.shell);
    jaws::DiscoverInstallations(session.installations, fake.registry, fake.files, fake.shell);
    session.installations.push_back(jaws::ChosenFolderEntry());
    choices = {};
    choices.action = action;
    if (chosenFolder.empty()) {
      choices.target = {0, "fra", ""};
      EXPECT_EQ(session::TargetInstallation(session, choices).destinationFolder, kDest);
    } else {
      choices.target = {static_cast<int>(session.installations.size()) - 1, "", chosenFolder};
    }
    choices.group = group;
    choices.aliases = session.package.groups.at(static_cast<std::size_t>(group)).alias;
    const auto& files = session.package.files;
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (files[i].group != group) continue;
      choices.files.push_back({static_cast<int>(i), unchecked.count(files[i].name) == 0, false, false});
    }
    fake.ui.At(platform::Control::ProgressList).lines.clear();
    fake.ui.At(platform::Control::LogList).lines.clear();
  }

  // The same program started again on the same files (a later run, maybe of another version of
  // the package): nothing of the previous run is remembered but what it wrote.
  void NextRun(session::Action action) {
    session.backupsWritten.Clear();
    session.installations.clear();
    fake.ui.messages.clear();
    Prepare(action);
  }

  // The whole action, as the action button runs it.
  session::Outcome Run() { return operations::RunOperations(session, choices, questions); }

  std::vector<std::string>& Progress() { return fake.ui.At(platform::Control::ProgressList).lines; }
  std::vector<std::string>& LogLines() { return fake.ui.At(platform::Control::LogList).lines; }
  std::string Content(const std::string& path) const { return fake.files.Content(path).value_or("<missing>"); }
  bool Logged(const std::string& prefix) {
    return std::any_of(LogLines().begin(), LogLines().end(),
                       [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  }
  // Every file whose path holds `part` (case as spelled).
  std::vector<std::string> FilesUnder(const std::string& part) const {
    std::vector<std::string> out;
    for (const std::string& f : fake.files.Files())
      if (f.find(part) != std::string::npos) out.push_back(f);
    return out;
  }
  std::vector<std::string> Started() const {
    std::vector<std::string> out;
    for (const auto& s : fake.processes.started()) out.push_back(s.arguments);
    return out;
  }
};

}  // namespace velu::test
