/*
 * Checks the folders and paths Win32Shell reports, and the failures of OpenDefault. Results are
 * checked for their shape: a trailing backslash, no doubled separators, and the right letter case
 * after lower-casing. Win32FileSystem::Query then confirms that each folder or file exists. The
 * current-folder test changes this process's working folder, and it restores it at the end for the
 * tests that follow.
 */
#include <gtest/gtest.h>

#include "core/text.h"
#include "platform/win32/win32_base.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_shell.h"
#include "test_support.h"

namespace velu::win32 {
namespace {

using platform::PathKind;
using platform::SpecialFolderId;

TEST(ShellTest, SpecialFoldersEndWithASeparatorAndExist) {
  Win32Shell shell;
  Win32FileSystem files;
  for (SpecialFolderId id :
       {SpecialFolderId::AppData, SpecialFolderId::CommonAppData, SpecialFolderId::Documents}) {
    const std::string folder = shell.SpecialFolder(id);
    // More than three characters rules out a bare drive root.
    ASSERT_GT(folder.size(), 3u) << static_cast<int>(id);
    EXPECT_EQ(folder.back(), '\\') << folder;
    // A doubled separator would show a backslash added to a path that already ended in one.
    EXPECT_EQ(folder.find("\\\\"), std::string::npos) << folder;
    EXPECT_EQ(files.Query(folder).kind, PathKind::Folder) << folder;
  }
  // The per-user and the shared application-data folders must be different folders.
  EXPECT_NE(shell.SpecialFolder(SpecialFolderId::AppData),
            shell.SpecialFolder(SpecialFolderId::CommonAppData));
}

TEST(ShellTest, TemporaryFolderEndsWithASeparatorAndExists) {
  Win32Shell shell;
  const std::string folder = shell.TempFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '\\');
  EXPECT_EQ(Win32FileSystem().Query(folder).kind, PathKind::Folder);
}

TEST(ShellTest, ExecutablePathIsThisProgram) {
  Win32Shell shell;
  const std::string path = shell.ExecutablePath();
  // Compared in lower case, since the system may report the file name in other letter case.
  EXPECT_TRUE(text::EndsWith(text::LowerUtf8(path), "\\win32_tests.exe")) << path;
  EXPECT_EQ(text::LowerUtf8(text::FolderPart(path)), text::LowerUtf8(test::ProgramFolder()));
  EXPECT_EQ(Win32FileSystem().Query(path).kind, PathKind::File);
}

TEST(ShellTest, CurrentFolderHasNoFinalSeparatorUnlessARoot) {
  Win32Shell shell;
  const std::wstring saved = Widen(shell.CurrentFolder());
  test::ScratchFolder scratch;
  const std::string folder = scratch.Path("courant \xC3\xA9");
  ASSERT_TRUE(::CreateDirectoryW(Widen(folder).c_str(), nullptr));
  // Set with a trailing backslash, so the check below shows that CurrentFolder removes it.
  ASSERT_TRUE(::SetCurrentDirectoryW(Widen(folder + "\\").c_str()));
  EXPECT_EQ(text::LowerUtf8(shell.CurrentFolder()), text::LowerUtf8(folder));
  ASSERT_TRUE(::SetCurrentDirectoryW(L"C:\\"));
  // A drive root keeps its backslash, since "C:" alone would name that drive's current folder
  // instead.
  EXPECT_EQ(shell.CurrentFolder(), "C:\\");
  // Restores the saved folder, so the tests that follow do not run inside a scratch folder that is
  // deleted.
  ASSERT_TRUE(::SetCurrentDirectoryW(saved.c_str()));
}

TEST(ShellTest, OpenDefaultReportsWhatCannotBeOpened) {
  Win32Shell shell;
  test::ScratchFolder scratch;
  // A missing file, an empty path and a path with an embedded NUL must each give false.
  EXPECT_FALSE(shell.OpenDefault(scratch.Path("missing.txt")));
  EXPECT_FALSE(shell.OpenDefault(""));
  EXPECT_FALSE(shell.OpenDefault(std::string("a\0b", 3)));
}

}  // namespace
}  // namespace velu::win32
