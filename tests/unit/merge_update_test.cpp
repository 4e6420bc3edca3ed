// The Default.Jss update, backups and folder chains against the fake file system: the progress
// and log lines, and that nothing the user had is lost when a step fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/log.h"
#include "merge/backup.h"
#include "merge/default_jss.h"
#include "support/fake_platform.h"

namespace velu::merge {
namespace {

using platform::Control;

// The user's settings root; the backup place and the folder chains are judged against it and the
// shared root.
const std::string kUser = "C:\\Users\\u\\AppData\\Roaming\\Freedom Scientific\\JAWS\\";
const std::string kShared = "C:\\ProgramData\\Freedom Scientific\\JAWS\\";
const std::string kDest = kUser + "2024\\Settings\\fra\\";
const std::string kDefaultJss = kDest + "Default.Jss";
// This package's own backup folder under the destination's Bak.
const std::string kBackup = kDest + "Bak\\Notepad\\";
const std::string kMergePath = kDest + "notepad.velumerge.jss";

const std::string kOriginal =
    "Include \"hjconst.jsh\"\r\n"
    "\r\n"
    "Script SayHello ()\r\n"
    "  Say(\"hi\")\r\n"
    "EndScript\r\n";
const std::string kMergeFile =
    "; merge_tag Notepad\r\n"
    "; merge_addendscript SayHello Beep()\r\n"
    "; merge_addendinclude Include \"end.jsh\"\r\n";
// The merge file's own Include goes before the first Script, after the existing Include and blank
// line. Beep() goes before that script's EndScript, and the end include goes after the last line;
// each added line carries the tag comment.
const std::string kMerged =
    "Include \"hjconst.jsh\"\r\n"
    "\r\n"
    "Include \"notepad.velumerge.jss\" ; [ VeLu-Notepad ]\r\n"
    "Script SayHello ()\r\n"
    "  Say(\"hi\")\r\n"
    "Beep() ; [ VeLu-Notepad ]\r\n"
    "EndScript\r\n"
    "Include \"end.jsh\" ; [ VeLu-Notepad ]\r\n";

class DefaultJssUpdate : public ::testing::Test {
 protected:
  // Both files live in the destination folder. The row's path points at the merge file, and the
  // third field is the checked flag that a later test clears.
  DefaultJssUpdate() {
    fake.files.AddFile(kDefaultJss, kOriginal);
    fake.files.AddFile(kMergePath, kMergeFile);
    job.defaultJssPath = kDefaultJss;
    job.mergeFiles = {{"notepad.velumerge.jss", kMergePath, true, false, ""}};
    job.backup = {kBackup, kUser, kShared, nullptr};
  }
  // The progress and log lists are cleared first, so each test sees only the lines of its latest
  // run. With removeOnly true, the lines are removed and none are merged.
  bool Update(bool removeOnly = false) {
    fake.ui.At(Control::ProgressList).lines.clear();
    fake.ui.At(Control::LogList).lines.clear();
    return UpdateDefaultJss(fake.files, log, job, removeOnly);
  }
  std::vector<std::string>& Progress() { return fake.ui.At(Control::ProgressList).lines; }
  std::vector<std::string>& LogLines() { return fake.ui.At(Control::LogList).lines; }
  // A missing file reads as "<missing>", so a deleted Default.Jss shows up in a comparison instead
  // of throwing.
  std::string DefaultJss() { return fake.files.Content(kDefaultJss).value_or("<missing>"); }

  test::FakePlatform fake;
  core::Log log{fake.ui};
  DefaultJssJob job;
};

// The backup holds the text as it was before the merge. The progress lines show load, merge file,
// merge and save in that order, and the log names both paths.
TEST_F(DefaultJssUpdate, MergesWithItsLinesAndBacksUpFirst) {
  ASSERT_TRUE(Update());
  EXPECT_EQ(DefaultJss(), kMerged);
  EXPECT_EQ(fake.files.Content(kBackup + "Default.Jss"), kOriginal);
  EXPECT_EQ(Progress(), (std::vector<std::string>{
                            "", "* Mise à jour du Default.Jss", "- Fichier Default.Jss",
                            " Fichier chargeé !", "- Fichier de mise à jour notepad.velumerge.jss",
                            " Fichier chargé !", " Mise à jour effectuée !",
                            "- Enregistrement du Default.Jss", " Fichier enregistré !"}));
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"* Search Merge Default.Jss",
                                                  " DefaultJSS = " + kDefaultJss,
                                                  " MergeFile = " + kMergePath}));
}

// The second run first removes its own lines, so it writes the same bytes again.
TEST_F(DefaultJssUpdate, ReinstallIsByteIdenticalAndRemovalGivesBackTheOriginal) {
  ASSERT_TRUE(Update());
  ASSERT_TRUE(Update());
  EXPECT_EQ(DefaultJss(), kMerged);
  // The backup holds the file as it was just before the latest run, the older one beside it.
  EXPECT_EQ(fake.files.Content(kBackup + "Default.Jss"), kMerged);
  EXPECT_EQ(fake.files.Content(kBackup + "Default.Jss.1"), kOriginal);
  ASSERT_TRUE(Update(true));
  EXPECT_EQ(DefaultJss(), kOriginal);
  EXPECT_EQ(Progress(), (std::vector<std::string>{
                            "", "* Nettoyage du Default.Jss", "- Fichier Default.Jss",
                            " Fichier chargeé !", "- Fichier de mise à jour notepad.velumerge.jss",
                            " Fichier chargé !", " Nettoyage effectuée !",
                            "- Enregistrement du Default.Jss", " Fichier enregistré !"}));
}

// A Default.Jss marked UTF-8 gets its lines in UTF-8, whatever the merge file's encoding; any
// other gets the merge file's bytes. The merge file lies under a folder with accented letters,
// which the default tag holds.
TEST_F(DefaultJssUpdate, Utf8DefaultJssGetsUtf8LinesOthersTheMergeFilesBytes) {
  // The folder name is in UTF-8, as every path is given. The Windows-1252 tag has the same
  // letters, so the expected tag depends on the Default.Jss encoding.
  const std::string folder = kDest + "\xC3\x89t\xC3\xA9\\";  // "Été", UTF-8 as every path
  const std::string tagUtf8 = folder + "notepad";
  const std::string tag1252 = kDest + "\xC9t\xE9\\notepad";
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    const char* name;
    std::string original;
    std::string mergeFile;
    std::string merged;
  };
  const Case cases[] = {
      {"UTF-8 Default.Jss, Windows-1252 merge file",
       bom + "Script R\xC3\xA9p\xC3\xA9ter ()\r\nEndScript\r\n",
       "; merge_addendscript R\xE9p\xE9ter Say(\"\xE9t\xE9\")\r\n",
       bom + "Include \"notepad.velumerge.jss\" ; [ VeLu-" + tagUtf8 + " ]\r\n" +
           "Script R\xC3\xA9p\xC3\xA9ter ()\r\nSay(\"\xC3\xA9t\xC3\xA9\") ; [ VeLu-" + tagUtf8 +
           " ]\r\nEndScript\r\n"},
      {"UTF-8 Default.Jss, UTF-8 merge file with a directive on its first line",
       bom + "Script R\xC3\xA9p\xC3\xA9ter ()\r\nEndScript\r\n",
       bom + "; merge_addendscript R\xC3\xA9p\xC3\xA9ter Say(\"\xC3\xA9t\xC3\xA9\")\r\n"
           "; merge_tag \xC3\x89" "diteur\r\n",
       bom + "Include \"notepad.velumerge.jss\" ; [ VeLu-\xC3\x89" "diteur ]\r\n" +
           "Script R\xC3\xA9p\xC3\xA9ter ()\r\nSay(\"\xC3\xA9t\xC3\xA9\") ; [ VeLu-\xC3\x89" "diteur ]\r\n"
           "EndScript\r\n"},
      {"Windows-1252 Default.Jss: bytes as before",
       "Script R\xE9p\xE9ter ()\r\nEndScript\r\n",
       "; merge_addendscript R\xE9p\xE9ter Say(\"\xE9t\xE9\")\r\n",
       "Include \"notepad.velumerge.jss\" ; [ VeLu-" + tag1252 + " ]\r\n" +
           "Script R\xE9p\xE9ter ()\r\nSay(\"\xE9t\xE9\") ; [ VeLu-" + tag1252 + " ]\r\nEndScript\r\n"},
  };
  // The merge file is moved under the accented folder, so the default tag carries those letters.
  job.mergeFiles[0].path = folder + "notepad.velumerge.jss";
  // Each case resets both files and then checks install, reinstall and removal, so each step
  // starts from the previous one's output.
  for (const auto& c : cases) {
    fake.files.AddFile(kDefaultJss, c.original);
    fake.files.AddFile(job.mergeFiles[0].path, c.mergeFile);
    ASSERT_TRUE(Update()) << c.name;
    EXPECT_EQ(DefaultJss(), c.merged) << c.name;
    ASSERT_TRUE(Update()) << c.name;
    EXPECT_EQ(DefaultJss(), c.merged) << c.name << ": re-installation";
    ASSERT_TRUE(Update(true)) << c.name;
    EXPECT_EQ(DefaultJss(), c.original) << c.name << ": removal";
  }
}

// Lines an earlier installation wrote in Windows-1252 into a UTF-8 Default.Jss are found again.
TEST_F(DefaultJssUpdate, Windows1252LinesInAUtf8DefaultJssAreFoundAgain) {
  // A UTF-8 Default.Jss already holds lines tagged in Windows-1252 bytes. The update must find and
  // remove them, then write the lines again with the tag in UTF-8.
  const std::string bom = "\xEF\xBB\xBF";
  const std::string original = bom + "Script A ()\r\nEndScript\r\n";
  fake.files.AddFile(kMergePath, "; merge_tag \xC9t\xE9\r\n; merge_addendscript A Beep()\r\n");
  fake.files.AddFile(kDefaultJss, bom + "Include \"notepad.velumerge.jss\" ; [ VeLu-\xC9t\xE9 ]\r\n" +
                                      "Script A ()\r\nBeep() ; [ VeLu-\xC9t\xE9 ]\r\nEndScript\r\n");
  ASSERT_TRUE(Update());
  EXPECT_EQ(DefaultJss(), bom + "Include \"notepad.velumerge.jss\" ; [ VeLu-\xC3\x89t\xC3\xA9 ]\r\n" +
                              "Script A ()\r\nBeep() ; [ VeLu-\xC3\x89t\xC3\xA9 ]\r\nEndScript\r\n");
  ASSERT_TRUE(Update(true));
  EXPECT_EQ(DefaultJss(), original);
}

// No tagged lines: the removal still saves. Each LF and lone CR becomes CR LF, and a final CR LF
// is added.
TEST_F(DefaultJssUpdate, RemovalFromAFileThatNeverGotTheLinesOnlyNormalisesLineEnds) {
  fake.files.AddFile(kDefaultJss, "; a\nScript A ()\r\n; b\rEndScript");
  ASSERT_TRUE(Update(true));
  EXPECT_EQ(DefaultJss(), "; a\r\nScript A ()\r\n; b\r\nEndScript\r\n");
}

// The second merge file has no merge_tag, so its tag is its path less the suffix, kDest + "extra".
// The two files' lines keep apart, and the whole text stays equal run after run.
TEST_F(DefaultJssUpdate, SeveralMergeFilesStayStableRunAfterRun) {
  fake.files.AddFile(kDest + "extra.velumerge.jss",
                     "; merge_addendscript SayHello Say(\"extra\")\r\n"
                     "; merge_addendinclude Include \"extra.jsh\"\r\n");
  job.mergeFiles.push_back({"extra.velumerge.jss", kDest + "extra.velumerge.jss", true, false, ""});
  ASSERT_TRUE(Update());
  const std::string once = DefaultJss();
  const std::string extraTag = " ; [ VeLu-" + kDest + "extra ]\r\n";
  EXPECT_NE(once.find("Say(\"extra\")" + extraTag + "EndScript\r\n"), std::string::npos) << once;
  ASSERT_TRUE(Update());
  EXPECT_EQ(DefaultJss(), once);
  ASSERT_TRUE(Update(true));
  EXPECT_EQ(DefaultJss(), kOriginal);
}

// Neither row is loaded. The second row is checked, but its fourth field is true, and it is still
// reported as deselected. The backup is written before the rows are looked at, so one write
// happens, and Default.Jss is not saved.
TEST_F(DefaultJssUpdate, DeselectedRowsAreReportedAndNothingIsSavedWithoutWork) {
  job.mergeFiles[0].checked = false;
  job.mergeFiles.push_back({"refused.velumerge.jss", kMergePath, true, true, ""});
  const int writesBefore = fake.files.writes();
  EXPECT_TRUE(Update());
  EXPECT_EQ(Progress(), (std::vector<std::string>{
                            "", "* Mise à jour du Default.Jss", "- Fichier Default.Jss",
                            " Fichier chargeé !", "- Fichier de mise à jour notepad.velumerge.jss",
                            " Fichier désélectionné par l'utilisateur",
                            "- Fichier de mise à jour refused.velumerge.jss",
                            " Fichier désélectionné par l'utilisateur"}));
  EXPECT_EQ(DefaultJss(), kOriginal);
  EXPECT_EQ(fake.files.writes(), writesBefore + 1);  // the backup only
}

// With no rows, there is no progress, no backup and only the log heading.
TEST_F(DefaultJssUpdate, NoMergeFileDoesNothing) {
  job.mergeFiles.clear();
  EXPECT_TRUE(Update());
  EXPECT_TRUE(Progress().empty());
  EXPECT_EQ(LogLines(), std::vector<std::string>{"* Search Merge Default.Jss"});
  EXPECT_FALSE(fake.files.Exists(kBackup + "Default.Jss"));
}

// Every failure point: the update fails with its message and Default.Jss is as it was.
TEST_F(DefaultJssUpdate, EveryFailureLeavesTheUserFileAsItWas) {
  struct Case {
    const char* name;
    std::function<void(test::FakeFileSystem&)> inject;
    std::string progress;  // the last progress line
    std::string log;       // a log line expected, if any
  };
  // Each case fails at a different step: the backup folder, the backup copy, a full disk, the
  // load, the merge file read, or the save.
  const std::vector<Case> cases = {
      {"backup folder cannot be made",
       [](test::FakeFileSystem& f) { f.FailCreateFolder(kDest + "Bak"); },
       "! Fichier est inaccéssible", "! Folder dest not exist"},
      {"backup copy fails", [](test::FakeFileSystem& f) { f.FailWrite(kBackup + "Default.Jss"); },
       "! Fichier est inaccéssible", "! Copy error"},
      {"disk full", [](test::FakeFileSystem& f) { f.SetDiskFull(true); },
       "! Fichier est inaccéssible", "! Copy error"},
      {"a NUL byte in Default.Jss",
       [](test::FakeFileSystem& f) { f.AddFile(kDefaultJss, std::string("Script A ()\r\n\0x", 15)); },
       "! Erreur durant le chargement", ""},
      {"merge file unreadable", [](test::FakeFileSystem& f) { f.FailRead(kMergePath); },
       "! Fichier inaccéssible", ""},
      {"save fails", [](test::FakeFileSystem& f) { f.FailWrite(kDefaultJss); },
       "! Erreur durant l'enregistrement", ""},
      {"save fails, a stale .bak beside is not copied over the file",
       [](test::FakeFileSystem& f) {
         // A stale Default.Jss.bak stands beside the file; the failed save must leave Default.Jss
         // itself unchanged, not replaced by this stale copy.
         f.AddFile(kDefaultJss + ".bak", "stale");
         f.FailWrite(kDefaultJss);
       },
       "! Erreur durant l'enregistrement", ""},
  };
  // A fresh fake file system for each case, so one injected failure does not carry into the next.
  for (const auto& c : cases) {
    fake.files = test::FakeFileSystem();
    fake.files.AddFile(kDefaultJss, kOriginal);
    fake.files.AddFile(kMergePath, kMergeFile);
    c.inject(fake.files);
    const std::string before = DefaultJss();
    EXPECT_FALSE(Update()) << c.name;
    EXPECT_EQ(DefaultJss(), before) << c.name;
    ASSERT_FALSE(Progress().empty()) << c.name;
    EXPECT_EQ(Progress().back(), c.progress) << c.name;
    if (!c.log.empty()) {
      // Only some failures write a log line, so the log is checked only when a line is given.
      EXPECT_EQ(LogLines().back(), c.log) << c.name;
    }
  }
}

// No user file and no shared copy: the load fails and no Default.Jss is created.
TEST_F(DefaultJssUpdate, MissingDefaultJssWithoutSharedCopyFailsToLoad) {
  fake.files.Remove(kDefaultJss);
  EXPECT_FALSE(Update());
  EXPECT_EQ(Progress().back(), "! Erreur durant le chargement");
  EXPECT_FALSE(fake.files.Exists(kDefaultJss));
}

// Both rows point at the same merge file, so the conflict is reported twice, and nothing is saved.
TEST_F(DefaultJssUpdate, ConflictsOfEveryFileAreReportedAndNothingIsSaved) {
  const std::string taken = "Script SayHello (); [ VeLuComment-Other ]\r\nEndScript\r\n";
  fake.files.AddFile(kDefaultJss, taken);
  fake.files.AddFile(kMergePath, "; merge_tag Notepad\r\n; merge_replacescript SayHello X\r\n");
  job.mergeFiles.push_back({"second.velumerge.jss", kMergePath, true, false, ""});
  EXPECT_FALSE(Update());
  EXPECT_EQ(DefaultJss(), taken);
  // The report is added as it is, its final line feed included.
  const std::string conflict = "Le script \"sayhello\" est déja utilisé par other";
  // The report ends with a line feed, so it adds its text line and then an empty line; the last
  // progress line is therefore empty.
  EXPECT_EQ(std::count(Progress().begin(), Progress().end(), conflict), 2);
  EXPECT_EQ(Progress()[Progress().size() - 2], conflict);
  EXPECT_EQ(Progress().back(), "");
}

// The shared copy is read as the starting text and left unchanged. There was no user file, so
// nothing is backed up.
TEST_F(DefaultJssUpdate, UserWithoutDefaultJssGetsTheSharedOneAndNoBackup) {
  fake.files.Remove(kDefaultJss);
  const std::string sharedPath = kShared + "2024\\Settings\\fra\\Default.Jss";
  fake.files.AddFile(sharedPath, kOriginal);
  ASSERT_TRUE(Update());
  EXPECT_EQ(DefaultJss(), kMerged);
  EXPECT_EQ(fake.files.Content(sharedPath), kOriginal);
  EXPECT_FALSE(fake.files.Exists(kBackup + "Default.Jss"));
}

// ConfigNames.Ini is missing from the user folder but exists in the shared one. The copy of the
// shared file fails, which is logged, yet BackupFile still returns true.
TEST(BackupFile, SharedCopyFailureIsLoggedAndMissingFilesOutsideTheUserFolderGetNothing) {
  test::FakePlatform fake;
  core::Log log{fake.ui};
  const BackupPlace place{kBackup, kUser, kShared, nullptr};
  fake.files.AddFile(kShared + "2024\\Settings\\fra\\ConfigNames.Ini", "[ConfigNames]\r\n");
  fake.files.FailWrite(kDest + "ConfigNames.Ini");
  EXPECT_TRUE(BackupFile(fake.files, log, place, kDest + "ConfigNames.Ini"));
  EXPECT_EQ(fake.ui.At(Control::LogList).lines,
            std::vector<std::string>{" ! Error during back of JawsAllUsers file"});

  // Missing files outside the user folder, here one elsewhere and one in the shared root, give
  // true and write nothing. Only the shared ini exists afterwards.
  EXPECT_TRUE(BackupFile(fake.files, log, place, "D:\\Elsewhere\\Default.Jss"));
  EXPECT_TRUE(BackupFile(fake.files, log, place, kShared + "Default.Jss"));
  EXPECT_EQ(fake.files.Files().size(), 1u);
}

// Each package's backup folder keeps its own copy, so a second package does not overwrite the
// first one's backup.
TEST(BackupFile, PackagesKeepSeparateBackupsByScriptName) {
  test::FakePlatform fake;
  core::Log log{fake.ui};
  fake.files.AddFile(kDefaultJss, "one");
  ASSERT_TRUE(BackupFile(fake.files, log, {kDest + "Bak\\A\\", kUser, kShared, nullptr}, kDefaultJss));
  fake.files.AddFile(kDefaultJss, "two");
  ASSERT_TRUE(BackupFile(fake.files, log, {kDest + "Bak\\B\\", kUser, kShared, nullptr}, kDefaultJss));
  EXPECT_EQ(fake.files.Content(kDest + "Bak\\A\\Default.Jss"), "one");
  EXPECT_EQ(fake.files.Content(kDest + "Bak\\B\\Default.Jss"), "two");
}

// The last path component is taken as the file; each folder above it is created below the declared
// root. Forward slashes and doubled separators are turned into single backslashes. A file at a
// drive root needs no folder.
TEST(CreateFolderChain, CreatesEveryMissingFolderButNeverARoot) {
  struct Case {
    const char* name;
    std::string root;  // a drive or share to declare
    std::string path;
    std::string folder;  // that must exist afterwards
  };
  const Case cases[] = {
      {"drive", "C:", "C:\\a\\b\\c\\file.txt", "C:\\a\\b\\c"},
      {"forward slashes and doubled separators", "C:", "C:/a//b/file.txt", "C:\\a\\b"},
      {"share", "\\\\server\\share", "\\\\server\\share\\Profiles\\u\\Bak\\f.jss",
       "\\\\server\\share\\Profiles\\u\\Bak"},
      {"long-path prefix", "\\\\?\\C:", "\\\\?\\C:\\x\\y\\f", "\\\\?\\C:\\x\\y"},
      {"file at a drive root", "C:", "C:\\f.txt", "C:"},
  };
  for (const auto& c : cases) {
    test::FakeFileSystem files;
    files.AddDrive(c.root);
    EXPECT_TRUE(CreateFolderChain(files, c.path)) << c.name;
    EXPECT_TRUE(files.IsFolder(c.folder)) << c.name;
  }
}

// Creation stops at the first folder that cannot be made. Here a file stands in the way, or
// creation is refused; folders above that point stay created, and those below are never made.
TEST(CreateFolderChain, FailsWhenAFolderCannotBeMade) {
  test::FakeFileSystem files;
  files.AddFile("C:\\a\\b", "a file in the way");
  EXPECT_FALSE(CreateFolderChain(files, "C:\\a\\b\\c\\f.txt"));
  files.FailCreateFolder("C:\\x\\y");
  EXPECT_FALSE(CreateFolderChain(files, "C:\\x\\y\\z\\f.txt"));
  EXPECT_TRUE(files.IsFolder("C:\\x"));
  EXPECT_FALSE(files.Exists("C:\\x\\y\\z"));
}

}  // namespace
}  // namespace velu::merge
