// ConfigNames.Ini aliases and the scan for security-sensitive functions.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/log.h"
#include "merge/aliases.h"
#include "merge/sensitive_scan.h"
#include "support/fake_platform.h"

namespace velu::merge {
namespace {

using platform::Control;
using namespace std::string_literals;

// Pieces are split on semicolons and trimmed, and blank pieces are dropped. A repeat is dropped
// only when it matches exactly, so "notepad " collapses into the first "notepad" but "NOTEPAD"
// stays. Order of first appearance is kept.
TEST(AliasList, SplitsTrimsAndDropsEmptyAndRepeatedPieces) {
  EXPECT_EQ(AliasList("  notepad ; Wordpad;notepad ;; NOTEPAD "),
            (std::vector<std::string>{"notepad", "Wordpad", "NOTEPAD"}));
  EXPECT_TRUE(AliasList(" ; ").empty());
}

// The third argument is the block written into the section; with removeOnly it is ignored. Lines
// whose key is one of the aliases are dropped, as here, where "notepad=Pkg" and "WordPad=Pkg" go
// while the fifth argument is "pkg".
TEST(RewriteConfigNames, SectionRules) {
  // Already in CRLF form, so each expected result can splice it in unchanged right after the
  // section header.
  const std::string lines = "notepad=Pkg\r\nwordpad=Pkg\r\n";
  const std::vector<std::string> aliases = {"notepad", "wordpad"};
  struct Case {
    const char* name;
    std::string content;
    bool removeOnly;
    std::string expected;
  };
  // The header match ignores case ("[confignames]"). A key followed by a space is a different key.
  // Lone \n and \r endings come out as \r\n, a last line without an ending gets one, and a missing
  // section goes at the end of the file.
  const Case cases[] = {
      {"an existing line, any case, is replaced at the top of the section",
       "[ConfigNames]\r\nfoo=bar\r\n  NOTEPAD=Old\r\n", false,
       "[ConfigNames]\r\n" + lines + "foo=bar\r\n"},
      {"a key with a space before = is not the alias; comments stay",
       "[confignames]\r\nnotepad =Old\r\n;notepad=x\r\n", false,
       "[confignames]\r\n" + lines + "notepad =Old\r\n;notepad=x\r\n"},
      {"lines of other sections stay, every line once",
       "[Other]\nnotepad=x\r[ConfigNames]\r\na=1\r\nb=2", false,
       "[Other]\r\nnotepad=x\r\n[ConfigNames]\r\n" + lines + "a=1\r\nb=2\r\n"},
      {"a missing section is appended", "[Other]\r\na=b", false,
       "[Other]\r\na=b\r\n[ConfigNames]\r\n" + lines},
      {"an empty section gets the lines after its header",
       "[ConfigNames]\r\n[Other]\r\na=b\r\n", false,
       "[ConfigNames]\r\n" + lines + "[Other]\r\na=b\r\n"},
      {"an empty file", "", false, "[ConfigNames]\r\n" + lines},
      {"remove mode drops the lines and adds nothing",
       "[ConfigNames]\r\nnotepad=Pkg\r\nx=y\r\nWordPad=Pkg\r\n", true,
       "[ConfigNames]\r\nx=y\r\n"},
      {"remove mode without a section", "[Other]\r\n", true, "[Other]\r\n"},
  };
  // Every case uses the same two aliases and the same block, so only the content and the mode
  // vary.
  for (const auto& c : cases)
    EXPECT_EQ(RewriteConfigNames(c.content, aliases, lines, c.removeOnly, "pkg"), c.expected) << c.name;
}

// What an ini key cannot hold: the first such character of an alias, or nothing.
TEST(AliasForbiddenCharacter, BracketsEqualsSemicolonAndControlCharacters) {
  // Bytes above 0x7F, such as UTF-8 accented letters, are allowed, but DEL (0x7F) and other
  // control bytes are not. The NUL case needs the explicit length 5, or the string would end
  // before the NUL.
  const std::vector<std::pair<std::string, std::optional<char>>> cases = {
      {"notepad", std::nullopt},        {"bloc-notes.exe", std::nullopt}, {"\xC3\xA9" "diteur", std::nullopt},
      {"[x]", '['},                     {"a]b", ']'},                     {"a=b", '='},
      {"a;b", ';'},                     {"tab\there", '\t'},              {"cr\rlf", '\r'},
      {std::string("nul\0x", 5), '\0'}, {"del\x7F", '\x7F'},
  };
  // The first forbidden character is reported; nullopt means the alias can be written as a key.
  for (const auto& [alias, character] : cases) EXPECT_EQ(AliasForbiddenCharacter(alias), character) << alias;
}

const std::string kUser = "C:\\Users\\u\\AppData\\Roaming\\Freedom Scientific\\JAWS\\";
const std::string kShared = "C:\\ProgramData\\Freedom Scientific\\JAWS\\";
// The user's French settings folder of JAWS 2024, whose shared counterpart sits at the same
// relative path below kShared.
const std::string kDest = kUser + "2024\\Settings\\fra\\";
const std::string kPath = kDest + "ConfigNames.Ini";

// The job is built once per test and adjusted by the test. Update clears the progress and log
// lists first, so each assertion sees only the last call's output.
class AliasUpdate : public ::testing::Test {
 protected:
  AliasUpdate() {
    job.configNamesPath = kPath;
    // Blanks and a repeated piece, so exactly two aliases, notepad and wordpad, are written.
    job.aliasField = " notepad ; notepad;wordpad ";
    job.scriptName = "Bloc-notes";
    // The backup goes to Bak\Bloc-notes below the settings folder; the user and shared roots let
    // the update find a shared copy.
    job.backup = {kDest + "Bak\\Bloc-notes\\", kUser, kShared, nullptr};
  }
  bool Update(bool removeOnly = false) {
    fake.ui.At(Control::ProgressList).lines.clear();
    fake.ui.At(Control::LogList).lines.clear();
    return UpdateAliases(fake.files, log, job, removeOnly);
  }
  std::vector<std::string>& Progress() { return fake.ui.At(Control::ProgressList).lines; }
  std::string File() { return fake.files.Content(kPath).value_or("<missing>"); }

  test::FakePlatform fake;
  core::Log log{fake.ui};
  AliasJob job;
};

// An installation puts the new lines first in the section, in alias order, keeps the user's lines
// after them and backs up the file as it was.
TEST_F(AliasUpdate, WritesOneLinePerAliasAndBacksUp) {
  fake.files.AddFile(kPath, "[ConfigNames]\r\nexcel=Excel\r\n");
  ASSERT_TRUE(Update());
  EXPECT_EQ(File(), "[ConfigNames]\r\nnotepad=Bloc-notes\r\nwordpad=Bloc-notes\r\nexcel=Excel\r\n");
  EXPECT_EQ(fake.files.Content(kDest + "Bak\\Bloc-notes\\ConfigNames.Ini"),
            "[ConfigNames]\r\nexcel=Excel\r\n");
  EXPECT_EQ(Progress(), (std::vector<std::string>{"", "* Mise à jour des alias du ConfigNames.Ini"}));
  // The log names the mode as 0 for an installation and 1 for a removal, then the file's path.
  EXPECT_EQ(fake.ui.At(Control::LogList).lines,
            (std::vector<std::string>{"* AliasUpdate( 0 ) ", " " + kPath}));
  // A removal with the same job takes out exactly the lines the installation added.
  ASSERT_TRUE(Update(true));
  EXPECT_EQ(File(), "[ConfigNames]\r\nexcel=Excel\r\n");
  EXPECT_EQ(fake.ui.At(Control::LogList).lines.front(), "* AliasUpdate( 1 ) ");
}

// A blank alias field returns success without any write, not even a backup, and shows no progress
// heading.
TEST_F(AliasUpdate, EmptyFieldChangesNothingAndSucceeds) {
  fake.files.AddFile(kPath, "[ConfigNames]\r\n");
  job.aliasField = "   ";
  EXPECT_TRUE(Update());
  EXPECT_TRUE(Progress().empty());
  EXPECT_EQ(fake.files.writes(), 0);
}

// The byte order mark is passed over when reading the header and written back in front.
TEST_F(AliasUpdate, ByteOrderMarkIsSkippedAndKept) {
  fake.files.AddFile(kPath, "\xEF\xBB\xBF[ConfigNames]\r\n");
  ASSERT_TRUE(Update());
  EXPECT_EQ(File(), "\xEF\xBB\xBF[ConfigNames]\r\nnotepad=Bloc-notes\r\nwordpad=Bloc-notes\r\n");
}

// A file marked UTF-8 is compared and written in UTF-8: the user's line for an accented alias,
// in another case, is replaced. Any other file is Windows-1252, as before.
TEST_F(AliasUpdate, Utf8FileInUtf8OthersInWindows1252) {
  // Every alias is held in UTF-8; for a Windows-1252 file both the alias and the script name are
  // converted, so "É" is written as the single byte 0xC9.
  job.aliasField = "\xC3\x89" "diteur ; notepad";  // "Éditeur", UTF-8 as every text in memory
  job.scriptName = "Bloc-notes \xC3\xA9t\xC3\xA9";
  struct Case {
    const char* name;
    std::string original;
    std::string merged;
    std::string removed;
  };
  const Case cases[] = {
      {"UTF-8", "\xEF\xBB\xBF[ConfigNames]\r\n\xC3\xA9" "diteur=Old\r\nexcel=Excel\r\n",
       "\xEF\xBB\xBF[ConfigNames]\r\n\xC3\x89" "diteur=Bloc-notes \xC3\xA9t\xC3\xA9\r\n"
       "notepad=Bloc-notes \xC3\xA9t\xC3\xA9\r\nexcel=Excel\r\n",
       "\xEF\xBB\xBF[ConfigNames]\r\nexcel=Excel\r\n"},
      {"Windows-1252", "[ConfigNames]\r\n\xE9" "diteur=Old\r\nexcel=Excel\r\n",
       "[ConfigNames]\r\n\xC9" "diteur=Bloc-notes \xE9t\xE9\r\nnotepad=Bloc-notes \xE9t\xE9\r\n"
       "excel=Excel\r\n",
       "[ConfigNames]\r\nexcel=Excel\r\n"},
  };
  for (const auto& c : cases) {
    fake.files.AddFile(kPath, c.original);
    ASSERT_TRUE(Update()) << c.name;
    EXPECT_EQ(File(), c.merged) << c.name;
    // A second installation must change nothing: the lines it wrote are found again as the
    // aliases' lines and replaced by the same text.
    ASSERT_TRUE(Update()) << c.name;
    EXPECT_EQ(File(), c.merged) << c.name << ": again";
    ASSERT_TRUE(Update(true)) << c.name;
    EXPECT_EQ(File(), c.removed) << c.name << ": removal";
  }
}

// A removal takes out the lines an installation of the package wrote: an alias naming the
// package's configuration (any case, blanks around it). A line the user wrote for the same
// application and another configuration stays (an installation replaces it all the same).
TEST_F(AliasUpdate, RemovalTakesOutOnlyThePackagesOwnLines) {
  // A line is removed only when its key is a declared alias and its whole value, trimmed and
  // compared without case, is the script name.
  struct Case {
    const char* name;
    std::string line;
    bool removed;
  };
  const std::vector<Case> cases = {
      {"the package's line", "notepad=Bloc-notes", true},
      {"the package's line in another case", "NOTEPAD=bloc-NOTES", true},
      {"blanks around the value", "notepad=  Bloc-notes ", true},
      {"the user's own configuration", "notepad=MesScripts", false},
      {"another configuration beginning with the same name", "notepad=Bloc-notes2", false},
      {"more after the value", "notepad=Bloc-notes ; mine", false},
      {"no value", "notepad", false},
      {"an alias the package does not declare", "excel=Bloc-notes", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = "[ConfigNames]\r\n" + c.line + "\r\nexcel=Excel\r\n";
    fake.files.AddFile(kPath, before);
    ASSERT_TRUE(Update(true));
    EXPECT_EQ(File(), c.removed ? "[ConfigNames]\r\nexcel=Excel\r\n" : before);
  }
}

// An alias holding what an ini key cannot hold (typed, or from a package) writes nothing: "[x]"
// would open a section and cut the user's later aliases out of [ConfigNames].
TEST_F(AliasUpdate, AForbiddenCharacterWritesNothing) {
  // The check runs before any backup or write, in both modes: the file stays byte for byte and no
  // Bak folder appears.
  const std::string before = "[ConfigNames]\r\nexcel=Excel\r\nword=Word\r\n";
  for (const std::string alias : {"[x]", "a]b", "a=b", "a\tb", "a\x01"}) {
    SCOPED_TRACE(alias);
    // A fresh file system for each alias, so no file or folder from an earlier pass affects the
    // Bak check.
    fake.files = test::FakeFileSystem();
    fake.files.AddFile(kPath, before);
    job.aliasField = "notepad;" + alias + ";wordpad";
    for (const bool removeOnly : {false, true}) {
      EXPECT_FALSE(Update(removeOnly));
      EXPECT_EQ(File(), before);
      EXPECT_EQ(Progress().back(), "! L'alias \"" + alias + "\" contient un caractère interdit");
      EXPECT_EQ(fake.ui.At(Control::LogList).lines.back(),
                "! Refused alias " + alias + " : a character an ini key cannot hold");
      EXPECT_FALSE(fake.files.Exists(kDest + "Bak"));
    }
  }
}

// The user folder exists but holds no ConfigNames.Ini, so the shared file's content is the base
// for the user's new copy; the shared file itself is left as it was.
TEST_F(AliasUpdate, SharedCopyIsBroughtInForAUserWhoHasNone) {
  fake.files.AddFolder(kDest);
  fake.files.AddFile(kShared + "2024\\Settings\\fra\\ConfigNames.Ini", "[ConfigNames]\r\n");
  ASSERT_TRUE(Update());
  EXPECT_EQ(File(), "[ConfigNames]\r\nnotepad=Bloc-notes\r\nwordpad=Bloc-notes\r\n");
  EXPECT_EQ(fake.files.Content(kShared + "2024\\Settings\\fra\\ConfigNames.Ini"),
            "[ConfigNames]\r\n");
}

TEST_F(AliasUpdate, FailuresLeaveTheFileAsItWas) {
  // The s suffix keeps the embedded NUL bytes in the string; a file starting with FF FE is refused
  // as unopenable.
  const std::string utf16 = "\xFF\xFE[\0C\0]\0"s;
  struct Case {
    const char* name;
    std::optional<std::string> content;  // nullopt: no file
    std::function<void(test::FakeFileSystem&)> inject;
    std::string progress;
  };
  const std::vector<Case> cases = {
      {"no file anywhere", std::nullopt, [](test::FakeFileSystem&) {},
       "! Le fichier ConfigNames.Ini ne peut être ouvert !"},
      {"a UTF-16 file", utf16, [](test::FakeFileSystem&) {},
       "! Le fichier ConfigNames.Ini ne peut être ouvert !"},
      {"backup fails", "[ConfigNames]\r\n",
       [](test::FakeFileSystem& f) { f.FailCreateFolder(kDest + "Bak"); },
       "! Le fichier ConfigNames.Ini est introuvable"},
      {"write fails", "[ConfigNames]\r\n", [](test::FakeFileSystem& f) { f.FailWrite(kPath); },
       "! Erreur durant l'écriture du fichier ConfigNames.Ini"},
  };
  // In each case the file's content afterwards equals what it was before, including still being
  // absent, and the last progress line names the failure.
  for (const auto& c : cases) {
    fake.files = test::FakeFileSystem();
    if (c.content) fake.files.AddFile(kPath, *c.content);
    c.inject(fake.files);
    EXPECT_FALSE(Update()) << c.name;
    EXPECT_EQ(fake.files.Content(kPath), c.content) << c.name;
    ASSERT_FALSE(Progress().empty()) << c.name;
    EXPECT_EQ(Progress().back(), c.progress) << c.name;
  }
}

// The content comes from a callback; nullopt means the file gave no text, and such a row adds
// nothing to the output.
ScanRow Row(std::string name, std::optional<std::string> content, bool checked = true) {
  return ScanRow{std::move(name), checked, [content] { return content; }};
}

// Each matching directive of a checked row gives its own line, so a.velumerge.jss lists
// KeyPressedEvent twice, and the name is matched without case. Here replacefunction,
// KeyPressedEventEx, addendscript and the unchecked row give nothing. Each reporting file's block
// is framed by blank lines, and one OK box covers them all.
TEST(ScanSensitiveFunctions, ListsEachDirectiveAndShowsOneBox) {
  test::FakePlatform fake;
  core::Log log{fake.ui};
  core::UiQuestions questions{fake.ui};
  ScanSensitiveFunctions(
      log, questions,
      {Row("a.velumerge.jss",
           "; merge_addendfunction KeyPressedEvent Say(1)\r\n"
           "; merge_addendfunction KeyPressedEvent Say(2)\r\n"),
       Row("quiet.velumerge.jss",
           "; merge_replacefunction KeyPressedEvent X\r\n"
           "; merge_addendfunction KeyPressedEventEx X\r\n"
           "; merge_addendscript KeyPressedEvent X\r\n"),
       Row("unchecked.velumerge.jss", "; merge_addendfunction KeyPressedEvent X\r\n", false),
       Row("broken.velumerge.jss", std::nullopt),
       Row("b.velumerge.jss", "; merge_addendfunction KEYPRESSEDEVENT X\r\n")});
  EXPECT_EQ(fake.ui.At(Control::ProgressList).lines,
            (std::vector<std::string>{
                "", "- Adaptation de fonctions sensible à la sécurité par a.velumerge.jss",
                "Function KeyPressedEvent", "Function KeyPressedEvent", "",
                "", "- Adaptation de fonctions sensible à la sécurité par b.velumerge.jss",
                "Function KeyPressedEvent", ""}));
  ASSERT_EQ(fake.ui.messages.size(), 1u);
  EXPECT_EQ(fake.ui.messages[0].title, "Attention");
  EXPECT_EQ(fake.ui.messages[0].text,
            "Detection de l'utilisation de fonction sensible à la sécurité.\nEtes-vous sur de "
            "l'intégrité de ces scripts ?");
  EXPECT_EQ(fake.ui.messages[0].buttons, platform::MessageButtons::Ok);
}

// A scan that finds nothing, and a scan of no rows, leave both the progress list and the message
// boxes empty.
TEST(ScanSensitiveFunctions, NothingFoundShowsNothing) {
  test::FakePlatform fake;
  core::Log log{fake.ui};
  core::UiQuestions questions{fake.ui};
  ScanSensitiveFunctions(log, questions, {Row("a.velumerge.jss", "; merge_addendfunction Foo X\r\n")});
  ScanSensitiveFunctions(log, questions, {});
  EXPECT_TRUE(fake.ui.At(Control::ProgressList).lines.empty());
  EXPECT_TRUE(fake.ui.messages.empty());
}

}  // namespace
}  // namespace velu::merge
