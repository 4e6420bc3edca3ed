// The new-version check: the version file reader, the address handed to the shell, the check
// from the button and at start-up (whether the program runs it at start: app_startup_test.cpp).
#include <gtest/gtest.h>

#include "core/dates.h"
#include "core/macros.h"
#include "core/text.h"
#include "core/questions.h"
#include "operations/version_check.h"
#include "support/fake_platform.h"

namespace velu::operations {
namespace {

using platform::Control;
using platform::MessageAnswer;
using platform::MessageButtons;

// Builds the expected timestamp from civil fields with the seconds at zero. Date(2027, 2, 1, 10,
// 0) is what a version file's "01/02/2027 10:00" must be read as, so the reader takes the day
// first, then the month.
std::int64_t Date(int year, int month, int day, int hour, int minute) {
  return core::FromCivil({year, month, day, hour, minute, 0});
}

// UTF-8 text as UTF-16 with its byte-order mark.
std::string Utf16(std::string_view utf8, bool bigEndian) {
  // The byte-order mark comes first: FE FF for big-endian and FF FE for little-endian. The reader
  // depends on it to know the byte order.
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  // Writes one 16-bit unit as two bytes, with the high byte first only for big-endian. For
  // example, 0x00E9 gives E9 00 little-endian and 00 E9 big-endian.
  const auto unit = [&](char32_t u) {
    const char high = static_cast<char>(u >> 8);
    const char low = static_cast<char>(u & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  };
  // The loop has no step of its own and depends on NextCodePoint to move i past each UTF-8
  // sequence. A sequence it cannot decode becomes U+FFFD.
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = text::NextCodePoint(utf8, i).value_or(0xFFFD);
    if (c < 0x10000) {
      unit(c);
    } else {
      // Code points above the 16-bit range are written as a surrogate pair. 0x10000 gives 0xD800
      // then 0xDC00, and each further 0x400 code points raise the high unit by one.
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

// Each case holds raw file bytes and the name and date the reader must return. A key that is
// absent or not accepted leaves the name empty and the date unset. Keys must match regardless of
// case and of blanks or tabs around '=', but a different inner spacing such as "Name  New Version"
// or "NewDate" is not accepted. Lines starting with ';' or without '=' are skipped, and keys after
// any "[...]" header are ignored. When a key repeats, the first value wins, quotes are stripped,
// and Windows-1252 bytes come out as UTF-8.
TEST(VersionFile, Reader) {
  struct Case {
    const char* name;
    std::string content;
    std::string newVersionName;
    std::optional<std::int64_t> newDate;
  };
  // The one date every readable "01/02/2027 10:00" line must produce; a day of 32, a date without
  // a time or an empty value leave it unset.
  const std::int64_t date = Date(2027, 2, 1, 10, 0);
  const std::vector<Case> cases = {
      {"plain", "Name New Version = https://example.org/v12.zip\r\nNew Date = 01/02/2027 10:00\r\n",
       "https://example.org/v12.zip", date},
      {"any case, no spaces, LF", "NAME NEW VERSION=v12.zip\nnew date=01/02/2027 10:00", "v12.zip", date},
      {"tabs and leading blanks", "  New Date\t=\t1/2/2027 10:00  \r\n\tName New Version =  v12.zip ", "v12.zip", date},
      {"byte-order mark", "\xEF\xBB\xBFName New Version = v12.zip\r\nNew Date = 01/02/2027 10:00", "v12.zip", date},
      {"comments and stray lines", "; Name New Version = old.zip\r\n\r\nno equals sign\r\nName New Version = v12.zip",
       "v12.zip", std::nullopt},
      {"keys after a section header", "New Date = 01/02/2027 10:00\r\n[Info]\r\nName New Version = v12.zip", "", date},
      {"section first", "[Info]\r\nNew Date = 01/02/2027 10:00\r\nName New Version = v12.zip", "", std::nullopt},
      {"the first of two wins", "Name New Version = a.zip\r\nName New Version = b.zip", "a.zip", std::nullopt},
      {"quoted value", "Name New Version = \"http://example.org/a.zip\"", "http://example.org/a.zip", std::nullopt},
      {"another key spelling", "Name  New Version = a.zip\r\nNewDate = 01/02/2027 10:00", "", std::nullopt},
      {"Windows-1252", "Name New Version = caf\xE9.zip", "caf\xC3\xA9.zip", std::nullopt},
      {"date out of range", "New Date = 32/01/2027 10:00", "", std::nullopt},
      {"date without time", "New Date = 01/02/2027", "", std::nullopt},
      {"empty date", "New Date = ", "", std::nullopt},
      {"empty file", "", "", std::nullopt},
      // As Notepad saves a « Unicode » file: UTF-16 with its mark, little- or big-endian.
      {"UTF-16 little-endian",
       Utf16("Name New Version = \xC3\xA9t\xC3\xA9\xF0\x9F\x8E\xB5.zip\r\nNew Date = 01/02/2027 10:00", false),
       "\xC3\xA9t\xC3\xA9\xF0\x9F\x8E\xB5.zip", date},
      {"UTF-16 big-endian", Utf16("Name New Version = v12.zip\nNew Date = 01/02/2027 10:00\n", true), "v12.zip",
       date},
      {"UTF-16 with an unpaired surrogate and an odd last byte",
       Utf16("Name New Version = a", false) + std::string("\x00\xD8" "b\0" "c", 5), "a\xEF\xBF\xBD" "b", std::nullopt},
  };
  // SCOPED_TRACE tags any failure with the case name, because every case runs the same two checks.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const VersionFile file = ReadVersionFile(c.content);
    EXPECT_EQ(file.newVersionName, c.newVersionName);
    EXPECT_EQ(file.newDate, c.newDate);
  }
}

TEST(VersionFile, AddressOfTheNewVersion) {
  const std::string site = "http://example.org/scripts";
  struct Case {
    std::string name, site;
    std::optional<std::string> address;
  };
  const std::vector<Case> cases = {
      {"https://example.org/v12.zip", site, "https://example.org/v12.zip"},
      {" HTTP://example.org/v12 ", site, "HTTP://example.org/v12"},
      {"www.example.org/v12", site, "https://www.example.org/v12"},
      {"mailto:auteur@example.org", site, "mailto:auteur@example.org"},
      {"Bloc-notes-12.zip", site, "http://example.org/scripts/Bloc-notes-12.zip"},
      {"Bloc-notes-12.zip", site + "/", "http://example.org/scripts/Bloc-notes-12.zip"},
      {"Bloc-notes-12.zip", "www.example.org", "https://www.example.org/Bloc-notes-12.zip"},
      {"Bloc-notes-12.zip", "", std::nullopt},
      {"Bloc-notes-12.zip", "mailto:auteur@example.org", std::nullopt},
      {"Bloc-notes-12.zip", "\\\\server\\share", std::nullopt},
      {"file:///C:/Windows/notepad.exe", site, std::nullopt},
      {"C:\\Windows\\notepad.exe", site, std::nullopt},
      {"\\\\server\\share\\setup.exe", site, std::nullopt},
      {"javascript:alert(1)", site, std::nullopt},
      {"sub/v12.zip", site, std::nullopt},
      {"..", site, std::nullopt},
      {"v 12.zip", site, std::nullopt},
      {"", site, std::nullopt},
      // Characters that would make the address read as another one.
      {"https://example.org/\xE2\x80\xAE" "piz.exe", site, std::nullopt},  // right-to-left override
      {"https://example.org/a\xC2\x85" "b", site, std::nullopt},           // a C1 control (next line)
      {"Bloc-notes\xE2\x81\xA6-12.zip", site, std::nullopt},            // left-to-right isolate
  };
  // The trace joins the name and the site, because several cases share a name and differ only by
  // site.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " on " + c.site);
    EXPECT_EQ(NewVersionAddress(c.name, c.site), c.address);
  }
}

// Fixture for CheckForNewVersion: a fake platform with a temporary folder and a built main window,
// plus a package with a creation date, name, version and update site. qrnUrl is the site, '/', the
// name, '-', the version and ".QRN", and temporary is that same file name inside the temporary
// folder. Nothing is served at qrnUrl until Serve is called, and the cases that never call it
// stand for a site that does not answer.
struct Check {
  test::FakePlatform fake;
  session::Session session{fake.Get()};
  core::UiQuestions questions{fake.ui};
  const std::string qrnUrl = "http://example.org/scripts/Bloc-notes-11.QRN";
  const std::string temporary = "C:\\Users\\u\\AppData\\Local\\Temp\\Bloc-notes-11.QRN";

  Check() {
    fake.files.AddFolder(fake.shell.temp);
    fake.ui.BuildMainWindow();
    package::PackageInfo& info = session.package.info;
    // The creation date is the current version's date. A served New Date equal to it (09/12/2024
    // 16:05) counts as no new version, while any later date counts as newer.
    info.creationDate = static_cast<std::int32_t>(Date(2024, 12, 9, 16, 5));
    info.applicationName = "Bloc-notes";
    info.applicationVersion = "11";
    info.updateSiteUrl = "http://example.org/scripts";
  }
  void Serve(const std::string& name, const std::string& date) {
    // Serves a version file with CRLF line endings holding both keys, at the address the check
    // downloads from.
    fake.network.documents[qrnUrl] = "Name New Version = " + name + "\r\nNew Date = " + date + "\r\n";
  }
  // The log list control of the fake main window, which the check writes its steps into.
  std::vector<std::string>& LogLines() { return fake.ui.At(Control::LogList).lines; }
  // Matches a whole log line, so an expected line must carry its leading blank, '-', '!' or '*'
  // exactly.
  bool Logged(const std::string& line) {
    return std::find(LogLines().begin(), LogLines().end(), line) != LogLines().end();
  }
};

TEST(VersionCheck, LogsEachStepAndLeavesNoTemporaryFile) {
  Check c;
  c.Serve("https://example.org/v12.zip", "01/02/2027 10:00");
  c.fake.ui.answers = {MessageAnswer::No};
  // The answer No declines the offer, so the only effects left to check are the log, the file
  // system and the download.
  CheckForNewVersion(c.session, c.questions, false);
  EXPECT_EQ(c.LogLines(), (std::vector<std::string>{
                              "* Check for new version",
                              " Current Date Version : 09/12/2024 16:05",
                              "- Find network ",
                              " TemporaryFileVersion : " + c.temporary,
                              " URL FileVersion = " + c.qrnUrl,
                              " QRN file downloaded correctly !",
                              " New File = https://example.org/v12.zip",
                              " New Date : 01/02/2027 10:00",
                          }));
  // The downloaded copy must be deleted once it has been read.
  EXPECT_FALSE(c.fake.files.Exists(c.temporary));
  ASSERT_EQ(c.fake.network.limits.size(), 1u);
  const platform::DownloadLimits& limits = c.fake.network.limits[0];
  // Download limits: 15000 ms to connect and 15000 ms to receive, 30000 ms in total, and at most
  // 65536 bytes. The "huge answer" case below serves 65537 bytes and must be reported as a failed
  // download.
  EXPECT_EQ(limits.connectTimeoutMs, 15000u);
  EXPECT_EQ(limits.receiveTimeoutMs, 15000u);
  EXPECT_EQ(limits.totalTimeMs, 30000u);
  EXPECT_EQ(limits.maxBytes, 65536u);
}

// Each case runs CheckForNewVersion from the button or at start-up. It then compares the messages
// shown, the addresses opened, the returned value and one log line. The cases expect true only
// when the check started from the button, the offer was taken and the address opened. At start-up,
// a same date, a refused address or a failed download shows no message at all.
TEST(VersionCheck, ButtonAndStartUp) {
  const std::string noNews = "Pas de nouvelle version détectée ! ";
  const std::string ask = "Nouvelle version disponible ! Voulez-vous la télécharger ?\n";
  const std::string question = ask + "https://example.org/v12.zip";
  const std::string unreachable = "Impossible d'accéder au fichier, de version, distant !";
  struct Case {
    const char* name;
    bool automatic;
    std::function<void(Check&)> setUp;
    std::vector<std::pair<std::string, std::string>> messages;  // title, text
    std::vector<std::string> opened;
    bool quits;
    std::string logged;  // "" when nothing in particular
  };
  // Builds a setUp that does nothing but serve a version file with the given name and date.
  const auto serve = [](std::string name, std::string date) {
    return [name, date](Check& c) { c.Serve(name, date); };
  };
  const std::vector<Case> cases = {
      {"newer, accepted", false, serve("https://example.org/v12.zip", "01/02/2027 10:00"),
       {{"Info", question}}, {"https://example.org/v12.zip"}, true, ""},
      {"newer, declined", false,
       [](Check& c) {
         c.Serve("https://example.org/v12.zip", "01/02/2027 10:00");
         c.fake.ui.answers = {MessageAnswer::No};
       },
       {{"Info", question}}, {}, false, ""},
      {"newer at start-up, accepted", true, serve("https://example.org/v12.zip", "01/02/2027 10:00"),
       {{"Info", question}}, {"https://example.org/v12.zip"}, false, ""},
      {"relative name", false, serve("Bloc-notes-12.zip", "10/12/2024 08:00"),
       {{"Info", ask + "http://example.org/scripts/Bloc-notes-12.zip"}},
       {"http://example.org/scripts/Bloc-notes-12.zip"}, true, ""},
      {"same date", false, serve("https://example.org/v12.zip", "09/12/2024 16:05"),
       {{"Info", noNews}}, {}, false, " No new version !"},
      {"same date at start-up", true, serve("https://example.org/v12.zip", "09/12/2024 16:05"), {}, {}, false, ""},
      {"no name", false, serve("", "01/02/2027 10:00"), {{"Info", noNews}}, {}, false, " No new version !"},
      {"refused address", false, serve("file:///C:/Windows/notepad.exe", "01/02/2027 10:00"),
       {{"Info", noNews}}, {}, false, "! Refused address of the new version : file:///C:/Windows/notepad.exe"},
      {"refused address at start-up", true, serve("\\\\server\\share\\setup.exe", "01/02/2027 10:00"), {}, {},
       false, "! Refused address of the new version : \\\\server\\share\\setup.exe"},
      {"404", false, [](Check&) {}, {{"Erreur", unreachable}}, {}, false, "! Error, can't download QRN file"},
      {"404 at start-up", true, [](Check&) {}, {}, {}, false, " URL FileVersion = http://example.org/scripts/Bloc-notes-11.QRN"},
      {"huge answer", false,
       [](Check& c) { c.fake.network.documents[c.qrnUrl] = std::string(65537, ';'); },
       {{"Erreur", unreachable}}, {}, false, "! Error, can't download QRN file"},
      {"address that does not open", false,
       [](Check& c) {
         c.Serve("https://example.org/v12.zip", "01/02/2027 10:00");
         c.fake.shell.openSucceeds = false;
       },
       {{"Info", question}}, {"https://example.org/v12.zip"}, false, "! Can't open https://example.org/v12.zip"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A fresh fixture for each case, so fake messages, answers, opened addresses and log lines
    // never carry over.
    Check c;
    k.setUp(c);
    const bool quits = CheckForNewVersion(c.session, c.questions, k.automatic);
    std::vector<std::pair<std::string, std::string>> messages;
    for (const auto& m : c.fake.ui.messages) messages.emplace_back(m.title, m.text);
    EXPECT_EQ(messages, k.messages);
    // The download question must offer Yes and No buttons. This is checked only when the first
    // expected message is that question.
    if (!c.fake.ui.messages.empty() && k.messages.front().second.rfind(ask, 0) == 0) {
      EXPECT_EQ(c.fake.ui.messages.front().buttons, MessageButtons::YesNo);
    }
    EXPECT_EQ(c.fake.shell.opened, k.opened);
    EXPECT_EQ(quits, k.quits);
    if (!k.logged.empty()) {
      EXPECT_TRUE(c.Logged(k.logged));
    }
    // A failed download at start-up must stay out of the log as well as off the screen, although
    // the "404 at start-up" case shows the address line is still logged.
    if (k.automatic) {
      EXPECT_FALSE(c.Logged("! Error, can't download QRN file"));
    }
  }
}

// The temporary version file: never left behind, never in the current folder, never a device;
// a version file that cannot be had or read back is told as the site not answering, from the
// button only.
TEST(VersionCheck, TheTemporaryFile) {
  const std::string unreachable = "Impossible d'accéder au fichier, de version, distant !";
  const std::string temp = "C:\\Users\\u\\AppData\\Local\\Temp\\";
  // Each case states whether the version file gets downloaded at all, and names one log line. All
  // of these cases end in the same "unreachable" error, which is shown only from the button.
  struct Case {
    const char* name;
    std::function<void(Check&)> setUp;
    bool downloads;
    std::string logged;
  };
  // The device-name cases show how the temporary name is built: the application name with
  // Windows-forbidden characters dropped, then '-', the version and ".QRN". So "N*U*L:.x" becomes
  // "NUL.x-11.QRN" and is refused just like "NUL.a-11.QRN". An empty or relative temporary folder
  // is refused before any download.
  const std::vector<Case> cases = {
      {"cannot be read back",
       [](Check& c) {
         c.Serve("https://example.org/v12.zip", "01/02/2027 10:00");
         // The download succeeds but its copy cannot be read back, which must still be reported as
         // the site not answering.
         c.fake.files.FailRead(c.temporary);
       },
       true, "! Can't acces to Tamporary FileVersion !"},
      {"a download that fails after an earlier run left the file",
       [](Check& c) { c.fake.files.AddFile(c.temporary, "left over"); }, true, ""},
      {"a device name", [](Check& c) { c.session.package.info.applicationName = "NUL.a"; }, false,
       "! Refused temporary file name NUL.a-11.QRN : a device name of Windows"},
      {"a device name once the forbidden characters are left out",
       [](Check& c) { c.session.package.info.applicationName = "N*U*L:.x"; }, false,
       "! Refused temporary file name NUL.x-11.QRN : a device name of Windows"},
      {"no temporary folder", [](Check& c) { c.fake.shell.temp = ""; }, false, "! No temporary folder : "},
      {"a relative temporary folder", [](Check& c) { c.fake.shell.temp = "Temp\\"; }, false,
       "! No temporary folder : Temp\\"},
  };
  for (const Case& k : cases) {
    // Every case runs both from the button and at start-up; only the shown messages may differ
    // between the two.
    for (const bool automatic : {false, true}) {
      SCOPED_TRACE(std::string(k.name) + (automatic ? " at start-up" : " from the button"));
      Check c;
      k.setUp(c);
      CheckForNewVersion(c.session, c.questions, automatic);
      // There is exactly one download when the temporary name and folder were accepted. The
      // refused name and folder cases never reach the network.
      EXPECT_EQ(c.fake.network.downloads.size(), k.downloads ? 1u : 0u);
      std::vector<std::pair<std::string, std::string>> messages;
      for (const auto& m : c.fake.ui.messages) messages.emplace_back(m.title, m.text);
      using Messages = std::vector<std::pair<std::string, std::string>>;
      EXPECT_EQ(messages, (automatic ? Messages{} : Messages{{"Erreur", unreachable}}));
      if (!k.logged.empty()) {
        EXPECT_TRUE(c.Logged(k.logged));
      }
      // Afterwards the fake disk holds nothing, or only the executable. Neither the downloaded
      // copy nor a file left by an earlier run may remain.
      EXPECT_TRUE(c.fake.files.Files().empty() || c.fake.files.Files() == std::vector<std::string>{c.fake.shell.executable})
          << c.fake.files.Files().front();
      // Nothing was looked for below the current folder or on a device.
      for (const std::string& path : c.fake.files.accessed()) EXPECT_TRUE(core::IsAbsolutePath(path)) << path;
      // A failed temporary file never leads to opening an address.
      EXPECT_TRUE(c.fake.shell.opened.empty());
    }
  }
}

// A version file saved as UTF-16 is read: its newer version is offered.
TEST(VersionCheck, AUtf16VersionFileIsRead) {
  Check c;
  // Serves a little-endian UTF-16 file with its mark; the question and the opened address must be
  // the same as for the UTF-8 file.
  c.fake.network.documents[c.qrnUrl] =
      Utf16("Name New Version = https://example.org/v12.zip\r\nNew Date = 01/02/2027 10:00\r\n", false);
  CheckForNewVersion(c.session, c.questions, false);
  ASSERT_EQ(c.fake.ui.messages.size(), 1u);
  EXPECT_EQ(c.fake.ui.messages[0].text,
            "Nouvelle version disponible ! Voulez-vous la télécharger ?\nhttps://example.org/v12.zip");
  EXPECT_EQ(c.fake.shell.opened, std::vector<std::string>{"https://example.org/v12.zip"});
}

TEST(VersionCheck, Names) {
  Check c;
  c.session.package.info.applicationName = "Bloc:notes?";
  c.session.package.info.updateSiteUrl = "http://example.org/scripts/";
  // Runs at start-up with nothing served, so no message appears and only the download address and
  // the log line remain to check.
  CheckForNewVersion(c.session, c.questions, true);
  // The address keeps the package's text (and the "/" it already ends with); the temporary
  // file keeps only what Windows allows in a name.
  EXPECT_EQ(c.fake.network.downloads.back(), "http://example.org/scripts//Bloc:notes?-11.QRN");
  EXPECT_TRUE(c.Logged(" TemporaryFileVersion : C:\\Users\\u\\AppData\\Local\\Temp\\Blocnotes-11.QRN"));
  EXPECT_TRUE(c.fake.ui.messages.empty());
}

}  // namespace
}  // namespace velu::operations
