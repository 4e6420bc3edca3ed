// The end of a run: the offer to restart JAWS and the restart itself.
#include <gtest/gtest.h>

#include <functional>

#include "core/log.h"
#include "core/questions.h"
#include "jaws/restart.h"
#include "jaws_fake_layout.h"

namespace velu::jaws {
namespace {

using platform::Control;
using platform::MessageAnswer;
using platform::WaitResult;
using test::FakePlatform;

// The fixture installs one version with a user language, takes its first discovered entry, and
// forces the running flag. It builds the main window so the progress and log lists exist. The
// layout writes "jfw.exe" while run() asks for "Jfw.Exe", which is why the missing-program case
// removes both spellings.
struct Restart {
  FakePlatform fake;
  core::Log log{fake.ui};
  JawsEnvironment env{fake.files, fake.processes, log};
  core::UiQuestions questions{fake.ui};
  JawsInstallation jaws;
  Restart(const std::string& versionKey = "2020", bool running = true) {
    test::AddJawsVersion(fake, {versionKey, {"fra"}, {}});
    std::vector<JawsInstallation> list;
    DiscoverInstallations(list, fake.registry, fake.files, fake.shell);
    jaws = list.at(0);
    jaws.running = running;
    fake.ui.BuildMainWindow();
  }
  std::vector<std::string>& progress() { return fake.ui.At(Control::ProgressList).lines; }
  std::vector<std::string>& logLines() { return fake.ui.At(Control::LogList).lines; }
  std::string kill() const { return jaws.runtimePath + "JfwKill.Exe"; }
  std::string run() const { return jaws.installPath + "Jfw.Exe"; }
};

// With Never, the result is Left and the window shows neither progress lines nor message boxes.
TEST(JawsRestart, UncheckedBoxWritesNothing) {
  Restart r;
  EXPECT_EQ(FinishWithJaws(r.jaws, RestartChoice::Never, r.questions, r.env), JawsFinish::Left);
  EXPECT_TRUE(r.progress().empty());
  EXPECT_TRUE(r.fake.ui.messages.empty());
}

// An entry that is not running gets a blank progress line followed by the next-start notice. For
// the chosen-folder entry the version part of that notice is empty.
TEST(JawsRestart, NotRunningSaysNextStart) {
  Restart r("2020", false);
  EXPECT_EQ(FinishWithJaws(r.jaws, RestartChoice::AskIfRunning, r.questions, r.env), JawsFinish::Left);
  EXPECT_EQ(r.progress(), (std::vector<std::string>{
                              "", "Les modifications seront actives aus prochain lancement de JAWS 2020"}));
  // The chosen-folder entry has no version.
  Restart chosen;
  EXPECT_EQ(FinishWithJaws(ChosenFolderEntry(), RestartChoice::AskIfRunning, chosen.questions, chosen.env), JawsFinish::Left);
  EXPECT_EQ(chosen.progress().back(), "Les modifications seront actives aus prochain lancement de JAWS ");
}

// For version 6.0, even while running, the outcome is one OK-only information box and no started
// process.
TEST(JawsRestart, OldRunningJawsGetsOnlyTheInformation) {
  Restart r("6.0");
  EXPECT_EQ(FinishWithJaws(r.jaws, RestartChoice::AskIfRunning, r.questions, r.env), JawsFinish::Left);
  ASSERT_EQ(r.fake.ui.messages.size(), 1u);
  EXPECT_EQ(r.fake.ui.messages[0].title, "Info");
  EXPECT_EQ(r.fake.ui.messages[0].text, "Les modifications seront prises en compte au prochain lancement de JAWS !");
  EXPECT_EQ(r.fake.ui.messages[0].buttons, platform::MessageButtons::Ok);
  EXPECT_TRUE(r.fake.processes.started().empty());
}

// The question names the version key. A No answer leaves a cancel line in the progress list and
// starts nothing.
TEST(JawsRestart, UserDeclines) {
  Restart r;
  r.fake.ui.answers.push_back(MessageAnswer::No);
  EXPECT_EQ(FinishWithJaws(r.jaws, RestartChoice::AskIfRunning, r.questions, r.env), JawsFinish::Left);
  ASSERT_EQ(r.fake.ui.messages.size(), 1u);
  EXPECT_EQ(r.fake.ui.messages[0].text,
            "L'auteur conseille de recharger Jaws pour que les modifications soient prises en compte.\n"
            "Voulez-vous redémarer Jaws 2020 ?");
  EXPECT_EQ(r.progress(), (std::vector<std::string>{"", " Rechargement annulé par l'utilisateur !"}));
  EXPECT_TRUE(r.fake.processes.started().empty());
}

// The kill tool is started visibly in the runtime folder, and the wait uses the 1234 ms passed in.
// The main program is then started without a wait. The log records both paths, the kill process id
// and exit code, and the launch, in that order.
TEST(JawsRestart, KillsWaitsAndStartsAgain) {
  Restart r;
  r.fake.processes.SetProgram(r.kill(), {false, WaitResult::Ended, 0, {}});
  EXPECT_EQ(FinishWithJaws(r.jaws, RestartChoice::AskIfRunning, r.questions, r.env, 1234), JawsFinish::Restarted);
  const auto& started = r.fake.processes.started();
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0].program, r.kill());
  EXPECT_EQ(started[0].arguments, "");
  EXPECT_EQ(started[0].workingFolder, r.jaws.runtimePath);
  EXPECT_FALSE(started[0].hidden);
  EXPECT_EQ(started[0].waitedMs, 1234u);
  EXPECT_EQ(started[1].program, r.run());
  EXPECT_FALSE(started[1].waitedMs.has_value());
  EXPECT_EQ(r.logLines(), (std::vector<std::string>{
                              "* ReStart JAWS", "JawsKill = " + r.kill(), "JawsRun = " + r.run(),
                              " IdKill = " + std::to_string(started[0].id), " JAWS is killed : 0",
                              " Launch Jaws !"}));
  EXPECT_EQ(r.progress(), (std::vector<std::string>{"", "* Relancement de JAWS", "* ReStart Jaws ",
                                                    " Relance de JAWS effectuée !"}));
}

// The run without a window: « restart » restarts a running JAWS without a question, « never »
// leaves it running and says nothing.
TEST(JawsRestart, AlwaysAsksNothingAndNeverDoesNothing) {
  // Always restarts without any message box and starts the same two programs. Never starts nothing
  // and shows nothing.
  Restart always;
  EXPECT_EQ(FinishWithJaws(always.jaws, RestartChoice::Always, always.questions, always.env), JawsFinish::Restarted);
  EXPECT_TRUE(always.fake.ui.messages.empty());
  EXPECT_EQ(always.fake.processes.started().size(), 2u);

  Restart never;
  EXPECT_EQ(FinishWithJaws(never.jaws, RestartChoice::Never, never.questions, never.env), JawsFinish::Left);
  EXPECT_TRUE(never.fake.ui.messages.empty() && never.progress().empty());
  EXPECT_TRUE(never.fake.processes.started().empty());
}

// Without an explicit time, the wait for the kill tool is 60000 ms.
TEST(JawsRestart, DefaultKillTimeIsSixtySeconds) {
  Restart r;
  EXPECT_TRUE(RestartJaws(r.jaws, r.env));
  EXPECT_EQ(r.fake.processes.started().at(0).waitedMs, 60000u);
}

// A timed-out wait logs an error carrying the wait result, yet the main program is still started.
// A kill tool that fails to start logs id 0 and goes straight to the launch. Both return true.
TEST(JawsRestart, KillThatHangsOrFailsToStartStillRestarts) {
  Restart hang;
  hang.fake.processes.SetProgram(hang.kill(), {false, WaitResult::TimedOut, 0, {}});
  EXPECT_TRUE(RestartJaws(hang.jaws, hang.env, 10));
  EXPECT_EQ(hang.logLines().at(4), "! Error, Jaws may be not killed : 259");
  EXPECT_EQ(hang.fake.processes.started().size(), 2u);

  Restart noStart;
  noStart.fake.processes.SetProgram(noStart.kill(), {true, WaitResult::Ended, 0, {}});
  EXPECT_TRUE(RestartJaws(noStart.jaws, noStart.env));
  EXPECT_EQ(noStart.logLines().at(3), " IdKill = 0");
  EXPECT_EQ(noStart.logLines().at(4), " Launch Jaws !");
}

// Each case breaks one precondition: kill tool absent or zero bytes, main program absent, or
// runtime path relative. Yes is queued so that the failure comes from these checks and not from
// the question. No process is started, so every check runs before anything is launched.
TEST(JawsRestart, MissingProgramsFail) {
  struct Case {
    const char* what;
    std::function<void(Restart&)> arrange;
  };
  const std::vector<Case> cases = {
      {"JfwKill.Exe absent", [](Restart& r) { r.fake.files.Remove(r.kill()); }},
      {"JfwKill.Exe empty", [](Restart& r) { r.fake.files.AddFile(r.kill(), ""); }},
      {"Jfw.Exe absent", [](Restart& r) { r.fake.files.Remove(r.run()); r.fake.files.Remove(r.jaws.installPath + "jfw.exe"); }},
      {"relative RunTime", [](Restart& r) { r.jaws.runtimePath = "RunTime\\"; }},
  };
  for (const Case& c : cases) {
    Restart r;
    r.fake.ui.answers.push_back(MessageAnswer::Yes);
    c.arrange(r);
    EXPECT_EQ(FinishWithJaws(r.jaws, RestartChoice::AskIfRunning, r.questions, r.env), JawsFinish::RestartFailed) << c.what;
    EXPECT_EQ(r.logLines().back(), " Error, no found exe ") << c.what;
    EXPECT_EQ(r.progress().back(), " Erreur durant la relance de JAWS !") << c.what;
    EXPECT_TRUE(r.fake.processes.started().empty()) << c.what;
  }
}

// When the main program cannot be started, RestartJaws returns false and both the log and the
// progress list end with an error line.
TEST(JawsRestart, JawsThatCannotBeStartedFails) {
  Restart r;
  r.fake.processes.SetProgram(r.run(), {true, WaitResult::Ended, 0, {}});
  EXPECT_FALSE(RestartJaws(r.jaws, r.env));
  EXPECT_EQ(r.logLines().back(), "! Error, Jaws mau be not launched");
  EXPECT_EQ(r.progress().back(), " Erreur durant la relance de JAWS !");
}

}  // namespace
}  // namespace velu::jaws
