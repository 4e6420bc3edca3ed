/*
 * Checks Win32FileSystem against real files in a scratch folder that each test gets fresh from the
 * fixture. Files are set up and read back with the test_support helpers, so each result is checked
 * outside the class under test. The replacement tests use ListNames to prove that a write or copy,
 * whether it succeeds or fails, leaves no temporary file. Read-only attributes and a handle opened
 * with narrow sharing force the final replacement to fail, and the tests then check that the old
 * content survives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/win32_base.h"
#include "platform/win32/win32_files.h"
#include "test_support.h"

namespace velu::win32 {
namespace {

using platform::PathKind;
using test::ListNames;
using test::ReadText;
using test::ScratchFolder;
using test::SetReadOnly;
using test::WriteText;

// Adapts a std::string to WriteAll's byte pointer and size; an empty string passes size 0.
bool Write(Win32FileSystem& files, const std::string& path, const std::string& text) {
  return files.WriteAll(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

class FilesTest : public testing::Test {
 protected:
  // A failed ASSERT in SetUp skips the test body, which matters because every path comes from the
  // scratch folder.
  void SetUp() override { ASSERT_FALSE(scratch.Folder().empty()); }
  ScratchFolder scratch;
  Win32FileSystem files;
};

TEST_F(FilesTest, QueryTellsMissingFileAndFolderApart) {
  ASSERT_TRUE(WriteText(scratch.Path("five.txt"), "12345"));
  ASSERT_TRUE(WriteText(scratch.Path("empty.txt"), ""));
  EXPECT_EQ(files.Query(scratch.Path("five.txt")).kind, PathKind::File);
  EXPECT_EQ(files.Query(scratch.Path("five.txt")).size, 5u);
  // Lookup disregards case, as Windows names do.
  EXPECT_EQ(files.Query(scratch.Path("FIVE.TXT")).kind, PathKind::File);  // case disregarded
  EXPECT_EQ(files.Query(scratch.Path("empty.txt")).kind, PathKind::File);
  EXPECT_EQ(files.Query(scratch.Path("empty.txt")).size, 0u);
  EXPECT_EQ(files.Query(scratch.Folder()).kind, PathKind::Folder);
  EXPECT_EQ(files.Query(scratch.Path("nothing.txt")).kind, PathKind::Missing);
  // A missing parent folder also gives Missing, not an error.
  EXPECT_EQ(files.Query(scratch.Path("nothing\\deeper.txt")).kind, PathKind::Missing);
  EXPECT_EQ(files.Query("").kind, PathKind::Missing);
  // A NUL would make Windows look at "five.txt" only.
  EXPECT_EQ(files.Query(scratch.Path(std::string("five.txt\0x", 10))).kind, PathKind::Missing);
}

TEST_F(FilesTest, NamesOutsideWindows1252RoundTrip) {
  // The escaped bytes are UTF-8; the name must survive the trip to Windows and back unchanged.
  const std::string folder = scratch.Path("Dossier \xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC");
  ASSERT_TRUE(files.CreateFolder(folder));
  const std::string file = folder + "\\\xE2\x82\xAC \xCE\xB1\xCE\xB2.txt";
  ASSERT_TRUE(Write(files, file, "contenu"));
  EXPECT_EQ(ReadText(file), "contenu");
  const std::vector<platform::FolderEntry> entries = files.ListFolder(folder);
  ASSERT_EQ(entries.size(), 1u);
  // Listing gives back the same UTF-8 bytes that were written.
  EXPECT_EQ(entries[0].name, "\xE2\x82\xAC \xCE\xB1\xCE\xB2.txt");
  EXPECT_FALSE(entries[0].isFolder);
}

TEST_F(FilesTest, CreateFolderNeedsItsParentAndFailsWhenPresent) {
  EXPECT_TRUE(files.CreateFolder(scratch.Path("a")));
  EXPECT_EQ(files.Query(scratch.Path("a")).kind, PathKind::Folder);
  // A second create on an existing folder fails.
  EXPECT_FALSE(files.CreateFolder(scratch.Path("a")));
  // Folders are not created recursively: the missing parent makes this fail, and nothing is left
  // behind.
  EXPECT_FALSE(files.CreateFolder(scratch.Path("b\\c")));
  EXPECT_EQ(files.Query(scratch.Path("b")).kind, PathKind::Missing);
}

TEST_F(FilesTest, ListFolderGivesEntriesWithoutDots) {
  ASSERT_TRUE(files.CreateFolder(scratch.Path("sub")));
  ASSERT_TRUE(WriteText(scratch.Path("one.jss"), "1"));
  ASSERT_TRUE(WriteText(scratch.Path("noextension"), "2"));
  std::vector<platform::FolderEntry> entries = files.ListFolder(scratch.Folder());
  // ListFolder promises no order, so entries are sorted by name first; byte order puts
  // "noextension" before "one.jss" before "sub".
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "noextension");
  EXPECT_FALSE(entries[0].isFolder);
  EXPECT_EQ(entries[1].name, "one.jss");
  EXPECT_EQ(entries[2].name, "sub");
  EXPECT_TRUE(entries[2].isFolder);
  // Without the final separator too; an empty or missing folder lists nothing.
  const std::string folder = scratch.Folder();
  EXPECT_EQ(files.ListFolder(folder.substr(0, folder.size() - 1)).size(), 3u);
  EXPECT_TRUE(files.ListFolder(scratch.Path("sub")).empty());
  EXPECT_TRUE(files.ListFolder(scratch.Path("missing")).empty());
}

TEST_F(FilesTest, WriteAllCreatesAndReplacesLeavingNoTemporaryFile) {
  const std::string target = scratch.Path("Default.jss");
  ASSERT_TRUE(Write(files, target, "first"));
  EXPECT_EQ(ReadText(target), "first");
  ASSERT_TRUE(Write(files, target, "second, longer"));
  EXPECT_EQ(ReadText(target), "second, longer");
  ASSERT_TRUE(Write(files, target, ""));
  EXPECT_EQ(ReadText(target), "");
  // Only the target remains: each replacement removed its temporary file.
  EXPECT_EQ(ListNames(scratch.Folder()), "Default.jss");
}

TEST_F(FilesTest, WriteAllLargerThanOneChunk) {
  // Larger than one write chunk. The pattern i*7 % 251 varies the bytes and includes NULs (i=0
  // gives 0, i=36 gives 252 % 251 = 1), so a misplaced chunk would show.
  std::string big(300000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 % 251);
  const std::string target = scratch.Path("big.bin");
  ASSERT_TRUE(Write(files, target, big));
  EXPECT_EQ(ReadText(target), big);
}

TEST_F(FilesTest, FailedWriteKeepsTheOldContent) {
  const std::string target = scratch.Path("ConfigNames.ini");
  ASSERT_TRUE(WriteText(target, "old content"));
  // Read-only makes the final replacement fail after the temporary file was written.
  ASSERT_TRUE(SetReadOnly(target, true));
  EXPECT_FALSE(Write(files, target, "new content"));
  EXPECT_EQ(ReadText(target), "old content");
  EXPECT_EQ(ListNames(scratch.Folder()), "ConfigNames.ini");  // the temporary file is gone
  ASSERT_TRUE(SetReadOnly(target, false));
  // Once the attribute is cleared, the same write succeeds.
  EXPECT_TRUE(Write(files, target, "new content"));
  EXPECT_EQ(ReadText(target), "new content");
}

TEST_F(FilesTest, TargetInUseIsNotReplaced) {
  // Another program holds the file open without letting it be deleted: the final move fails
  // after the temporary file was written, which must then go away.
  const std::string target = scratch.Path("Default.jss");
  ASSERT_TRUE(WriteText(target, "old content"));
  // Opened with read sharing only, so another handle cannot write or delete the file while holder
  // exists.
  UniqueHandle holder(::CreateFileW(Widen(target).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(holder.Valid());
  EXPECT_FALSE(Write(files, target, "new content"));
  ASSERT_TRUE(WriteText(scratch.Path("source.jss"), "new content"));
  // CopyFile is refused in the same way.
  EXPECT_FALSE(files.CopyFile(scratch.Path("source.jss"), target));
  // The handle is released before the content is read back.
  holder.Reset();
  EXPECT_EQ(ReadText(target), "old content");
  EXPECT_EQ(ListNames(scratch.Folder()), "Default.jss|source.jss");
}

TEST_F(FilesTest, WriteAllRefusesFoldersAndMissingParents) {
  ASSERT_TRUE(files.CreateFolder(scratch.Path("folder")));
  // Writing over a folder fails and leaves the folder in place.
  EXPECT_FALSE(Write(files, scratch.Path("folder"), "x"));
  EXPECT_EQ(files.Query(scratch.Path("folder")).kind, PathKind::Folder);
  EXPECT_FALSE(Write(files, scratch.Path("missing\\file.txt"), "x"));
  // An empty path fails instead of writing somewhere.
  EXPECT_FALSE(Write(files, "", "x"));
  EXPECT_EQ(ListNames(scratch.Folder()), "folder");
}

TEST_F(FilesTest, CopyFileReplacesSafely) {
  const std::string source = scratch.Path("source.jss");
  const std::string target = scratch.Path("target.jss");
  ASSERT_TRUE(WriteText(source, "new"));
  ASSERT_TRUE(WriteText(target, "old and longer"));
  // A shorter source fully replaces a longer target, with no old tail left.
  ASSERT_TRUE(files.CopyFile(source, target));
  EXPECT_EQ(ReadText(target), "new");
  EXPECT_EQ(ReadText(source), "new");
  // A read-only source gives a copy that can be written over later.
  ASSERT_TRUE(SetReadOnly(source, true));
  ASSERT_TRUE(files.CopyFile(source, scratch.Path("copy.jss")));
  // The read-only attribute is not carried over to the copy, so it can be written over.
  EXPECT_TRUE(Write(files, scratch.Path("copy.jss"), "rewritten"));
  EXPECT_EQ(ListNames(scratch.Folder()), "copy.jss|source.jss|target.jss");
}

TEST_F(FilesTest, FailedCopyKeepsTheOldTarget) {
  const std::string source = scratch.Path("source.jss");
  const std::string target = scratch.Path("target.jss");
  ASSERT_TRUE(WriteText(source, "new"));
  ASSERT_TRUE(WriteText(target, "old"));
  ASSERT_TRUE(SetReadOnly(target, true));
  EXPECT_FALSE(files.CopyFile(source, target));
  EXPECT_EQ(ReadText(target), "old");
  // A missing source fails and creates no target.
  EXPECT_FALSE(files.CopyFile(scratch.Path("missing.jss"), scratch.Path("other.jss")));
  EXPECT_EQ(files.Query(scratch.Path("other.jss")).kind, PathKind::Missing);
  EXPECT_EQ(ListNames(scratch.Folder()), "source.jss|target.jss");
}

TEST_F(FilesTest, DeleteFile) {
  ASSERT_TRUE(WriteText(scratch.Path("gone.txt"), "x"));
  EXPECT_TRUE(files.DeleteFile(scratch.Path("gone.txt")));
  EXPECT_EQ(files.Query(scratch.Path("gone.txt")).kind, PathKind::Missing);
  // A second delete of the same file fails.
  EXPECT_FALSE(files.DeleteFile(scratch.Path("gone.txt")));
}

TEST_F(FilesTest, OpenReadSeeksAndReads) {
  const std::string path = scratch.Path("data.bin");
  ASSERT_TRUE(WriteText(path, "0123456789"));
  std::unique_ptr<platform::InputFile> file = files.OpenRead(path);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Size(), 10u);
  std::uint8_t buffer[16] = {};
  EXPECT_EQ(file->Read(buffer, 4), 4u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "0123");
  EXPECT_EQ(file->Position(), 4u);
  // After seeking to 8, a 16-byte read returns only the 2 bytes left, and the next read returns 0.
  ASSERT_TRUE(file->Seek(8));
  EXPECT_EQ(file->Read(buffer, sizeof(buffer)), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 2), "89");
  EXPECT_EQ(file->Read(buffer, sizeof(buffer)), 0u);
  EXPECT_TRUE(file->Seek(10));
  // Seeking to the end is allowed; one byte past it is refused, and the position stays at 10.
  EXPECT_FALSE(file->Seek(11));
  EXPECT_EQ(file->Position(), 10u);
  // Other readers are allowed meanwhile.
  EXPECT_NE(files.OpenRead(path), nullptr);
  EXPECT_EQ(files.OpenRead(scratch.Path("missing.bin")), nullptr);
  // A folder cannot be opened as an input file.
  EXPECT_EQ(files.OpenRead(scratch.Folder()), nullptr);
}

TEST_F(FilesTest, ReadAllHonoursTheLimit) {
  const std::string path = scratch.Path("data.bin");
  ASSERT_TRUE(WriteText(path, "abcdef"));
  std::vector<std::uint8_t> out;
  // Called through the base reference, ReadAll takes the interface's default limit, because
  // default arguments follow the static type.
  platform::FileSystem& seam = files;  // the default limit is the interface's
  ASSERT_TRUE(seam.ReadAll(path, out));
  EXPECT_EQ(std::string(out.begin(), out.end()), "abcdef");
  // A limit equal to the size passes; one byte less fails.
  EXPECT_TRUE(files.ReadAll(path, out, 6));
  EXPECT_FALSE(files.ReadAll(path, out, 5));
  EXPECT_FALSE(seam.ReadAll(scratch.Path("missing"), out));
  // After the failed reads, out holds nothing, not leftover data from the earlier read.
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace velu::win32
