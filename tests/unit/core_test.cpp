// Log and progress lists, folder and text macros, dates, fatal errors, language names.
#include <gtest/gtest.h>

#include "core/dates.h"
#include "core/fatal.h"
#include "core/log.h"
#include "core/macros.h"
#include "support/fake_platform.h"

namespace velu::core {
namespace {

using platform::Control;

// A Pages double that records every ShowPage call as a (page, button set) pair in call order. It
// keeps the focus asked for when the page is shown apart from the later SetPageFocus, so a test
// can check both.
struct RecordingPages final : Pages {
  std::vector<std::pair<Control, int>> shown;
  Control focusNow = Control::None;
  Control pageFocus = Control::None;
  void ShowPage(Control page, int set, Control focus) override {
    shown.emplace_back(page, set);
    focusNow = focus;
  }
  void SetPageFocus(Control c) override { pageFocus = c; }
};

TEST(LogList, SettlesAt1001LinesKeepingTheNewest) {
  test::RecordingUi ui;
  Log log(ui);
  for (int i = 0; i < 1500; ++i) log.AddLogLine("line " + std::to_string(i));
  const auto& lines = ui.At(Control::LogList).lines;
  ASSERT_EQ(lines.size(), 1001u);
  EXPECT_EQ(lines.front(), "line 499");
  EXPECT_EQ(lines.back(), "line 1499");
}

// Empty text still adds one empty line rather than being skipped. The progress list has no cap:
// 1200 lines of "p" plus a text holding one "\n" give 1202 lines, so that text becomes two lines.
// ClearProgress then empties the list.
TEST(LogList, EmptyTextIsASeparatorLineAndProgressKeepsEverything) {
  test::RecordingUi ui;
  Log log(ui);
  log.AddLogLine("");
  EXPECT_EQ(ui.At(Control::LogList).lines, std::vector<std::string>{""});
  for (int i = 0; i < 1200; ++i) log.AddProgressLine("p");
  log.AddProgressLine("- Erreur\nsuite");
  EXPECT_EQ(ui.At(Control::ProgressList).lines.size(), 1202u);
  log.ClearProgress();
  EXPECT_TRUE(ui.At(Control::ProgressList).lines.empty());
}

// ShowLogPage shows the log page once, with only Back in its button set. It puts the focus on the
// log list both at once and as the page focus, and it replaces any window title with "VeLu - Log".
TEST(LogPage, ShowLogPageLeavesBackOnlyAndFocusesTheLog) {
  test::RecordingUi ui;
  ui.title = "VeLu pour Bloc-notes";
  Log log(ui);
  RecordingPages pages;
  log.ShowLogPage(pages);
  ASSERT_EQ(pages.shown.size(), 1u);
  EXPECT_EQ(pages.shown[0], std::make_pair(Control::LogPage, buttons::Back));
  EXPECT_EQ(pages.focusNow, Control::LogList);
  EXPECT_EQ(pages.pageFocus, Control::LogList);
  EXPECT_EQ(ui.title, "VeLu - Log");
}

// ReportError appends the message unchanged as the newest log line and shows the log page with
// Cancel only. Unlike ShowLogPage, it leaves the window title as it was. The focus starts on the
// group combo, so the checks show that it is moved to the log list.
TEST(LogPage, ReportErrorLogsAndShowsCancelOnlyWithTheLogFocusedKeepingTheTitle) {
  test::RecordingUi ui;
  ui.title = "VeLu pour Bloc-notes";
  ui.focused = Control::GroupCombo;
  Log log(ui);
  RecordingPages pages;
  log.ReportError(pages, "! CroupList$()=2 and #GroupFileListG=0");
  EXPECT_EQ(ui.At(Control::LogList).lines.back(), "! CroupList$()=2 and #GroupFileListG=0");
  EXPECT_EQ(pages.shown.at(0), std::make_pair(Control::LogPage, buttons::Cancel));
  // The group page goes: the focus with it would leave a screen reader on the window itself.
  EXPECT_EQ(pages.focusNow, Control::LogList);
  EXPECT_EQ(pages.pageFocus, Control::LogList);
  EXPECT_EQ(ui.title, "VeLu pour Bloc-notes");
}

// Only the application data folder is set; the other folders keep the fake shell's own values,
// which are the ProgramData and Documents paths expected below.
FolderBases Bases() {
  test::FakeShell shell;
  shell.appData = "C:\\Users\\u\\AppData\\Roaming";  // without the final "\": it is added
  return ComputeFolderBases(shell);
}

// The user JAWS folder is the application data folder plus "\" plus "Freedom Scientific\JAWS\". A
// folder the shell gives as empty stays empty rather than becoming a bare "\".
TEST(FolderMacros, ComputesTheBaseFolders) {
  const FolderBases b = Bases();
  EXPECT_EQ(b.userJaws, "C:\\Users\\u\\AppData\\Roaming\\Freedom Scientific\\JAWS\\");
  EXPECT_EQ(b.sharedJaws, "C:\\ProgramData\\Freedom Scientific\\JAWS\\");
  EXPECT_EQ(b.documents, "C:\\Users\\u\\Documents\\");
  test::FakeShell none;
  none.documents = "";
  EXPECT_EQ(SpecialFolder(none, platform::SpecialFolderId::Documents), "");
}

// A folder the shell does not give as an absolute path is refused like one it does not know:
// no macro may stand for a folder below wherever the program runs. Without its application data
// folder a JAWS folder is unknown too, never "Freedom Scientific\JAWS\" alone.
TEST(FolderMacros, BasesAreAbsoluteOrUnknown) {
  // given is what the fake shell reports for all three of its folders at once; base is the
  // expected result.
  struct Case {
    std::string given;
    std::string base;  // what SpecialFolder makes of it
  };
  // Kept: a drive path such as "C:\…", which gains a trailing "\" when it lacks one, and a UNC
  // path with both server and share. Refused: empty, relative, rooted without a drive,
  // drive-relative "C:Users" and a UNC path naming only a server.
  const std::vector<Case> cases = {
      {"C:\\Users\\u\\AppData\\Roaming", "C:\\Users\\u\\AppData\\Roaming\\"},
      {"\\\\serveur\\profils\\u\\", "\\\\serveur\\profils\\u\\"},
      {"", ""},
      {"Roaming\\", ""},
      {"\\Users\\u\\", ""},
      {"C:Users\\u\\", ""},
      {"\\\\serveur\\", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    test::FakeShell shell;
    shell.appData = c.given;
    shell.commonAppData = c.given;
    shell.documents = c.given;
    const FolderBases b = ComputeFolderBases(shell);
    // The three base folders follow the same rule, so each is compared with the same expected
    // base.
    for (const std::string* base : {&b.userAppData, &b.commonAppData, &b.documents}) EXPECT_EQ(*base, c.base);
    // Both JAWS folders are derived from their base only when that base is known. Since both bases
    // are given the same value here, both JAWS folders expect the same text.
    const std::string jaws = c.base.empty() ? "" : c.base + "Freedom Scientific\\JAWS\\";
    EXPECT_EQ(b.userJaws, jaws);
    EXPECT_EQ(b.sharedJaws, jaws);
  }
  // A drive path needs letter, colon and backslash. A UNC path needs "\\server\share\" with its
  // closing separator, so "\\s\p" fails, and an empty server, as in "\\\p\", fails too.
  for (const char* path : {"C:\\", "c:\\x", "\\\\s\\p\\"}) EXPECT_TRUE(IsAbsolutePath(path)) << path;
  for (const char* path : {"", "x", "\\x", "C:", "C:x", "\\\\s", "\\\\s\\p", "\\\\\\p\\"})
    EXPECT_FALSE(IsAbsolutePath(path)) << path;
}

// Macro names match in any case. %JawsScriptPath% takes the path passed in rather than a base. A
// macro followed by "\" yields a single separator even though each base already ends in one:
// "%User%\Settings\" becomes the user JAWS folder plus "Settings\". The longer %UserAppData% and
// %AllUsersAppData% win over their prefixes.
TEST(FolderMacros, ResolveTable) {
  const FolderBases b = Bases();
  const std::string jsp = "C:\\X\\Settings\\fra\\";
  struct Case { const char* templ; const char* expected; };
  const Case cases[] = {
      {"%JawsScriptPath%\\", "C:\\X\\Settings\\fra\\"},
      {"%jawsscriptpath%\\Doc\\", "C:\\X\\Settings\\fra\\Doc\\"},
      {"%USER%\\Settings\\", "C:\\Users\\u\\AppData\\Roaming\\Freedom Scientific\\JAWS\\Settings\\"},
      {"%UserAppData%\\X\\", "C:\\Users\\u\\AppData\\Roaming\\X\\"},  // not taken for %User%
      {"%AllUsers%\\S\\", "C:\\ProgramData\\Freedom Scientific\\JAWS\\S\\"},
      {"%AllUsersAppData%\\S\\", "C:\\ProgramData\\S\\"},
      // Only the leading macro is expanded; a later one stays as text.
      {"%MyDoc%\\%User%\\", "C:\\Users\\u\\Documents\\%User%\\"},
      // A template that does not begin with a macro comes back unchanged.
      {"C:\\%User%\\", "C:\\%User%\\"},
      // Leading spaces are kept.
      {"  %MyDoc%\\a\\", "  C:\\Users\\u\\Documents\\a\\"},
      // Every occurrence of the winning macro, in any case.
      {"%MyDoc%\\%mydoc%\\", "C:\\Users\\u\\Documents\\C:\\Users\\u\\Documents\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveFolderMacros(c.templ, b, jsp), c.expected) << c.templ;
}

// %JawsScriptPath% mirrors to the rest of the template after the macro, "\" or "\Doc\". Any other
// path becomes "Disque" plus the drive letter plus what follows the colon. For "x:\a:b\c:d" the
// letter is x and "\a" runs to the second colon, giving "Disque x\a".
TEST(FolderMacros, MirrorPathTable) {
  const FolderBases b = Bases();
  EXPECT_EQ(MirrorPath("%JawsScriptPath%\\", b), "\\");
  EXPECT_EQ(MirrorPath("%JAWSSCRIPTPATH%\\Doc\\", b), "\\Doc\\");
  EXPECT_EQ(MirrorPath("%User%\\Settings\\", b),
            "Disque C\\Users\\u\\AppData\\Roaming\\Freedom Scientific\\JAWS\\Settings\\");
  EXPECT_EQ(MirrorPath("x:\\a:b\\c:d", b), "Disque x\\a");  // text between the first two colons
}

// A separator is added only when missing, and an empty path becomes "\". Removal takes off just
// one: "C:\a\\" keeps one "\".
TEST(TrailingSeparator, AddsAndRemovesOne) {
  EXPECT_EQ(WithTrailingSeparator(""), "\\");
  EXPECT_EQ(WithTrailingSeparator("C:\\a"), "C:\\a\\");
  EXPECT_EQ(WithTrailingSeparator("C:\\a\\"), "C:\\a\\");
  EXPECT_EQ(WithoutTrailingSeparator("C:\\a\\\\"), "C:\\a\\");
  EXPECT_EQ(WithoutTrailingSeparator("C:\\a"), "C:\\a");
}

// Macros match in any case. %AN, %AV, %SN and %SV take the four values in that order, and spaces
// at both ends of the result are trimmed. Date macros use when: %dd 09, %mm 12, %yyyy 2024, %hh 16
// on a 24-hour clock, %ii 05. Empty values leave only the text between the macros, "-.".
TEST(TextMacros, ReplacesInOrderAndTrims) {
  const TextMacroValues v{"Word", "2010", "WordScripts", "1.2"};
  const std::int64_t when = FromCivil({2024, 12, 9, 16, 5, 0});
  EXPECT_EQ(ExpandTextMacros("%AN-%AV.", v, when), "Word-2010.");
  EXPECT_EQ(ExpandTextMacros(" %an %sn %SV ", v, when), "Word WordScripts 1.2");
  EXPECT_EQ(ExpandTextMacros("%dd/%mm/%yyyy %hh:%ii", v, when), "09/12/2024 16:05");
  EXPECT_EQ(ExpandTextMacros("%AN-%AV.", TextMacroValues{}, when), "-.");
}

// 29 February 2024 round trips through FormatDate, and %yy gives "24". The parse mask has no
// seconds, so the 9 seconds of t come back as 0, giving t − 9. Time 0 formats as 01/01/1970.
TEST(Dates, FormatAndParseRoundTrip) {
  const std::int64_t t = FromCivil({2024, 2, 29, 7, 8, 9});
  EXPECT_EQ(FormatDate("%yyyy-%MM-%dd %HH:%ii:%SS (%yy)", t), "2024-02-29 07:08:09 (24)");
  EXPECT_EQ(ParseDate("%dd/%mm/%yyyy %hh:%ii", "29/02/2024 07:08"), t - 9);
  EXPECT_EQ(FormatDate("%dd/%mm/%yyyy", 0), "01/01/1970");
  EXPECT_EQ(ToCivil(FromCivil({2037, 12, 31, 23, 59, 59})).year, 2037);
}

// Refused: an impossible day or month, hour 24, a missing time part, a wrong separator, trailing
// text, and the years 1969 and 2038, which lie outside the 1970 to 2037 range that round trips
// above.
TEST(Dates, ParseRefusesWhatIsNotADate) {
  const char* mask = "%dd/%mm/%yyyy %hh:%ii";
  for (const char* bad : {"", "31/02/2024 10:00", "01/13/2024 10:00", "01/01/2024 24:00",
                          "01/01/2024", "01-01-2024 10:00", "01/01/2024 10:00x", "01/01/1969 10:00",
                          "01/01/2038 10:00"})
    EXPECT_FALSE(ParseDate(mask, bad).has_value()) << bad;
}

// Codes 0, 8 and 7 have their own first sentence; 3, 9 and −1 fall back to the general one. Every
// message ends with "\r\n" and the closing sentence of its language. ShowFatalError shows that
// same text in a message titled in the Texts' language, with an OK button.
TEST(Fatal, MessagesCarryTheClosingSentence) {
  const Texts french{Language::French};
  const Texts english{Language::English};
  EXPECT_EQ(FatalErrorMessage(french, 0),
            "Impossible de créer la fenêtre principale !\r\nLe programme doit être arrêté ...");
  EXPECT_EQ(FatalErrorMessage(french, 8),
            "Impossible d'initialiser la barre d'état !\r\nLe programme doit être arrêté ...");
  EXPECT_EQ(FatalErrorMessage(english, 7), "A control could not be created.\r\nThe program has to close.");
  for (int code : {3, 9, -1}) {
    EXPECT_EQ(FatalErrorMessage(french, code),
              "Une erreur fatale est survenue !\r\nLe programme doit être arrêté ...");
    EXPECT_EQ(FatalErrorMessage(english, code), "A fatal error occurred.\r\nThe program has to close.");
  }
  test::RecordingUi ui;
  ShowFatalError(ui, french, 7);
  ShowFatalError(ui, english, 7);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].title, "Erreur");
  EXPECT_EQ(ui.messages[0].text, FatalErrorMessage(french, 7));
  EXPECT_EQ(ui.messages[0].buttons, platform::MessageButtons::Ok);
  EXPECT_EQ(ui.messages[1].title, "Error");
}

// Only "fra" and "enu" get names, written in the Texts' language. Any other code comes back
// unchanged, and the match is case-sensitive, so "FRA" is not named.
TEST(Languages, DisplayNames) {
  const Texts french{Language::French};
  const Texts english{Language::English};
  EXPECT_EQ(LanguageDisplayName(french, "fra"), "Français");
  EXPECT_EQ(LanguageDisplayName(french, "enu"), "Américain");
  EXPECT_EQ(LanguageDisplayName(english, "fra"), "French");
  EXPECT_EQ(LanguageDisplayName(english, "enu"), "American English");
  for (const Texts& t : {french, english}) {
    EXPECT_EQ(LanguageDisplayName(t, "deu"), "deu");
    EXPECT_EQ(LanguageDisplayName(t, "FRA"), "FRA");  // callers lower the code first
  }
}

}  // namespace
}  // namespace velu::core
