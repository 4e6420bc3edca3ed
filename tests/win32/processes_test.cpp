/*
 * Drives Win32Processes against the helper program VeLu_Child.exe, which sits beside the tests.
 * Its first argument selects an action: exit with a code, sleep, or write its command line,
 * working folder or window state to a file. Each test starts the child with Start(program,
 * arguments, working folder, hidden) and waits for it. Then it checks the exit code, or the file
 * the child wrote, read back through ReadText. A child left running is ended with Kill, so a
 * failed assertion does not leave processes behind.
 */
#include <gtest/gtest.h>

#include "core/text.h"
#include "platform/win32/win32_base.h"
#include "platform/win32/win32_processes.h"
#include "test_support.h"

namespace velu::win32 {
namespace {

using platform::WaitResult;
using test::ProgramFolder;
using test::ReadText;
using test::ScratchFolder;

std::string Child() { return ProgramFolder() + "VeLu_Child.exe"; }

// Ends a child that a failed test left running.
void Kill(std::uint32_t id) {
  // The handle asks only for the right to terminate. UniqueHandle closes it when the function
  // returns.
  UniqueHandle process(::OpenProcess(PROCESS_TERMINATE, FALSE, id));
  if (process) ::TerminateProcess(process.Get(), 1);
}

TEST(ProcessesTest, ExitCodeAfterTheWait) {
  Win32Processes processes;
  // 3221225477 is above the int32 range, so it is passed as the negative number -1073741819. The
  // test then expects the unsigned value back from ExitCode.
  for (std::uint32_t code : {0u, 7u, 3221225477u}) {
    auto child = processes.Start(Child(), "exit " + std::to_string(static_cast<std::int32_t>(code)),
                                 "", true);
    ASSERT_NE(child, nullptr);
    EXPECT_NE(child->Id(), 0u);
    ASSERT_EQ(child->Wait(30000), WaitResult::Ended);
    EXPECT_EQ(child->ExitCode(), code);
  }
}

TEST(ProcessesTest, WaitTimesOutWhileTheProgramRuns) {
  Win32Processes processes;
  auto child = processes.Start(Child(), "sleep 20000", "", false);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Wait(200), WaitResult::TimedOut);
  // 259 is what Windows reports as the exit code of a process that is still running.
  EXPECT_EQ(child->ExitCode(), 259u);
  Kill(child->Id());
  EXPECT_EQ(child->Wait(30000), WaitResult::Ended);
}

TEST(ProcessesTest, CommandLineIsTheQuotedProgramAndTheArguments) {
  ScratchFolder scratch;
  Win32Processes processes;
  const std::string output = scratch.Path("command line.txt");
  auto child = processes.Start(Child(), "cmdline \"" + output + "\"", "", true);
  ASSERT_NE(child, nullptr);
  ASSERT_EQ(child->Wait(30000), WaitResult::Ended);
  EXPECT_EQ(child->ExitCode(), 0u);
  // The program path comes first, in quotes, with the arguments after it exactly as given.
  EXPECT_EQ(ReadText(output), "\"" + Child() + "\" cmdline \"" + output + "\"");
}

TEST(ProcessesTest, StartsInTheWorkingFolder) {
  ScratchFolder scratch;
  // A folder name with a space and accented letters checks that the working folder reaches the
  // child intact.
  const std::string folder = scratch.Path("dossier \xC3\xA9t\xC3\xA9");
  ASSERT_TRUE(::CreateDirectoryW(Widen(folder).c_str(), nullptr));
  Win32Processes processes;
  auto child = processes.Start(Child(), "cwd here.txt", folder, true);
  ASSERT_NE(child, nullptr);
  ASSERT_EQ(child->Wait(30000), WaitResult::Ended);
  // Both sides are lower-cased, since the child may report the folder in other letter case.
  EXPECT_EQ(text::LowerUtf8(ReadText(folder + "\\here.txt")), text::LowerUtf8(folder));
}

TEST(ProcessesTest, HiddenOrNormalWindow) {
  ScratchFolder scratch;
  Win32Processes processes;
  const struct {
    bool hidden;
    const char* expected;  // SW_HIDE is 0, SW_SHOWNORMAL 1
  } cases[] = {{true, "0 1"}, {false, "1 1"}};
  for (const auto& c : cases) {
    const std::string output = scratch.Path(c.hidden ? "hidden.txt" : "normal.txt");
    auto child = processes.Start(Child(), "show \"" + output + "\"", "", c.hidden);
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(child->Wait(30000), WaitResult::Ended);
    EXPECT_EQ(ReadText(output), c.expected) << (c.hidden ? "hidden" : "normal");
  }
}

// Four refusals: a bare relative name, even with a working folder given; a system program named
// without a path; a program that does not exist; and a working folder that does not exist.
TEST(ProcessesTest, OnlyAbsolutePathsOfExistingProgramsStart) {
  Win32Processes processes;
  EXPECT_EQ(processes.Start("VeLu_Child.exe", "exit 0", ProgramFolder(), true), nullptr);
  EXPECT_EQ(processes.Start("cmd.exe", "/c exit 0", "", true), nullptr);
  EXPECT_EQ(processes.Start(ProgramFolder() + "missing.exe", "", "", true), nullptr);
  EXPECT_EQ(processes.Start(Child(), "exit 0", ProgramFolder() + "missing-folder", true), nullptr);
}

TEST(ProcessesTest, SnapshotAndImageFolderOfARunningProgram) {
  Win32Processes processes;
  auto child = processes.Start(Child(), "sleep 20000", "", true);
  ASSERT_NE(child, nullptr);
  bool found = false;
  for (const platform::ProcessEntry& entry : processes.Snapshot()) {
    if (entry.id == child->Id()) {
      found = true;
      EXPECT_EQ(entry.exeName, "velu_child.exe");  // lower-cased, no folder
    }
  }
  EXPECT_TRUE(found);
  // ImageFolder gives the folder of a process's program file. It is checked both for the child and
  // for this test process.
  EXPECT_EQ(text::LowerUtf8(processes.ImageFolder(child->Id())), text::LowerUtf8(ProgramFolder()));
  EXPECT_EQ(text::LowerUtf8(processes.ImageFolder(::GetCurrentProcessId())),
            text::LowerUtf8(ProgramFolder()));
  Kill(child->Id());
  EXPECT_EQ(child->Wait(30000), WaitResult::Ended);
  // An id that belongs to no process gives an empty result.
  EXPECT_EQ(processes.ImageFolder(0xFFFFFFF0u), "");
}

}  // namespace
}  // namespace velu::win32
