// Files made for one JAWS language: how a record carries its language, the rule that picks the
// files a target gets, and what the file page, the operations and the sensitive-function scan
// make of a pack with files for every language and files for German and Spanish only
// (tests/fixtures/langpack).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app_example_installer.h"
#include "core/fatal.h"
#include "core/text.h"
#include "jaws_fake_layout.h"
#include "operations_fixture.h"
#include "operations/install.h"
#include "operations/runner.h"
#include "package/language_files.h"
#include "package/package_reader.h"
#include "package_test_payload.h"
#include "support/fake_platform.h"
#include "support/fixtures.h"
#include "wizard/file_list.h"
#include "wizard/navigation.h"
#include "session/sensitive_scan.h"
#include "wizard/wizard_pages.h"

namespace velu::package {
namespace {

using platform::Control;
using session::Action;
namespace ff = file_flags;

// --- the codes ----------------------------------------------------------------------------------

TEST(LanguageCodes, TheFolderCodesJawsUses) {
  for (const char* code : {"enu", "eng", "fra", "frc", "deu", "esn", "esp", "ita", "ptb", "ptg", "nld", "fin", "sve",
                           "nor", "dan", "pol", "plk", "csy", "rus", "chs", "jpn", "kor", "ara", "heb", "trk"})
    EXPECT_TRUE(core::IsJawsLanguageCode(code)) << code;
  for (const char* code : {"", "ger", "de", "DEU", "deut", "lang", "doc", "fr "})
    EXPECT_FALSE(core::IsJawsLanguageCode(code)) << code;
  const std::string list = core::JawsLanguageCodes();
  EXPECT_EQ(list.substr(0, 8), "afk ara ");
  EXPECT_NE(list.find(" deu "), std::string::npos);
}

// --- the field ----------------------------------------------------------------------------------

TEST(LanguageGroup, EncodesAndDecodesTheGroupAndTheCode) {
  EXPECT_EQ(EncodeLanguageGroup(1, "deu"), 0x485A8001);  // the worked example of the format's page
  EXPECT_EQ(EncodeLanguageGroup(0, "DEU"), 0x485A8000);
  struct Case {
    std::int32_t group;
    const char* language;
  };
  for (const Case c : {Case{0, "aaa"}, Case{0, "zzz"}, Case{7, "esn"}, Case{kMaxLanguageFileGroup, "enu"}}) {
    const auto stored = EncodeLanguageGroup(c.group, c.language);
    ASSERT_TRUE(stored.has_value()) << c.language;
    // Never a value an installer without the field could take for a group or the startup sound.
    EXPECT_GT(*stored, 0x3FFFFFFF) << c.language;
    const auto back = DecodeLanguageGroup(*stored);
    ASSERT_TRUE(back.has_value()) << c.language;
    EXPECT_EQ(back->group, c.group);
    EXPECT_EQ(back->language, text::LowerUtf8(c.language));
  }
  // What cannot be stored.
  for (const Case c : {Case{kMaxLanguageFileGroup + 1, "deu"}, Case{-2, "deu"}, Case{-1, "deu"}, Case{0, "de"},
                       Case{0, "deut"}, Case{0, "d3u"}, Case{0, "d\xC3\xA9u"}, Case{0, ""}})
    EXPECT_FALSE(EncodeLanguageGroup(c.group, c.language).has_value()) << c.group << " " << c.language;
  // Values that are no language file's.
  for (const std::int32_t stored : {0, 1, 7, kStartupSoundGroup, -1, 0x7FFFFFFF, 0x40000000, 0x40007FFF,
                                    0x485A8001 & ~(0x1F << 20), static_cast<std::int32_t>(0xC85A8001)})
    EXPECT_FALSE(DecodeLanguageGroup(stored).has_value()) << std::hex << stored;
}

// The reader gives a language file its group and code; a value it cannot decode leaves the file
// in no group, as before the field existed.
TEST(LanguageGroup, TheReaderAttachesLanguageFilesToTheirGroup) {
  test::TestPackage p;
  p.groups = {{"2024", "notepad"}, {"2020", "notepad"}};
  p.files = {test::Stored("base", "a.jsm"), test::Stored("deutsch", "a.jsm"), test::Stored("alt", "a.jsm"),
             test::Stored("lost", "b.jsm"), test::Stored("far", "c.jsm")};
  p.files[1].group = *EncodeLanguageGroup(1, "deu");
  p.files[2].group = 0x40000000 | 27 << 25 | 1 << 20 | 1 << 15;  // a "letter" past z
  p.files[3].group = *EncodeLanguageGroup(5, "esn");             // a group the package lacks
  p.files[4].group = 1;
  test::FakePlatform fake;
  core::Log log{fake.ui};
  Package package;
  fake.files.AddFile("C:\\Setup.exe", p.Build().bytes);
  ASSERT_EQ(ScanPackage(package, fake.files, log, "C:\\Setup.exe"), ScanResult::Ok);
  ASSERT_EQ(package.files.size(), 5u);
  EXPECT_EQ(package.files[0].group, 0);
  EXPECT_EQ(package.files[0].language, "");
  EXPECT_EQ(package.files[1].group, 1);
  EXPECT_EQ(package.files[1].language, "deu");
  EXPECT_EQ(package.files[2].group, p.files[2].group);
  EXPECT_EQ(package.files[2].language, "");
  EXPECT_EQ(package.files[3].group, 5);
  EXPECT_EQ(package.files[4].language, "");
  const auto& lines = fake.ui.At(Control::LogList).lines;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "- a.jsm To %JawsScriptPath%\\ Language deu"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "- a.jsm To %JawsScriptPath%\\"), lines.end());

  // None of the three is written anywhere: a group the package lacks is no group.
  for (const FileTarget& target : {FileTarget{TargetKind::Copy, ""}, FileTarget{TargetKind::LanguageFolder, "esn"}})
    for (std::int32_t g : {0, 1})
      for (int i : FilesForTarget(package.files, g, target, true)) {
        EXPECT_TRUE(i == 0 || i == 1 || i == 4) << i;
      }
}

// --- the rule -------------------------------------------------------------------------------------

// The rule on file marks alone: which of one group's files each target gets.
TEST(LanguageRule, FilesWrittenByTargetAndMarks) {
  const auto file = [](std::string name, std::string language, std::string destination = "%JawsScriptPath%\\",
                       std::int32_t flags = 0, std::int32_t group = 0) {
    FileEntry f;
    f.name = std::move(name);
    f.destination = std::move(destination);
    f.language = std::move(language);
    f.flags = flags;
    f.group = group;
    return f;
  };
  const std::vector<FileEntry> files = {
      file("A.jss", ""),                                // 0 every language
      file("A.jsm", ""),                                // 1 every language, replaced in deu and esn
      file("a.JSM", "deu"),                             // 2 replaces 1 (case disregarded)
      file("A.jsd", "deu"),                             // 3 German only
      file("A.jsm", "esn"),                             // 4 replaces 1 in esn
      file("A.jsm", "deu", "%JawsScriptPath%\\doc\\"),  // 5 another destination: replaces nothing
      file("B.jsm", ""),                                // 6 every language ...
      file("B.jsm", "deu", "%JawsScriptPath%\\", ff::Protected),  // 7 ... replaced only once unlocked
      file("A.jsm", "deu", "%JawsScriptPath%\\", 0, 1),           // 8 another group
  };
  struct Case {
    const char* what;
    FileTarget target;
    bool unlocked;
    std::vector<int> written;
  };
  const Case cases[] = {
      {"German folder", {TargetKind::LanguageFolder, "deu"}, false, {0, 2, 3, 5, 6}},
      {"German folder, unlocked", {TargetKind::LanguageFolder, "deu"}, true, {0, 2, 3, 5, 7}},
      {"German folder, code in capitals", {TargetKind::LanguageFolder, "DEU"}, false, {0, 2, 3, 5, 6}},
      {"Spanish folder", {TargetKind::LanguageFolder, "esn"}, false, {0, 4, 6}},
      {"French folder: no French files", {TargetKind::LanguageFolder, "fra"}, true, {0, 1, 6}},
      {"settings without a language folder", {TargetKind::LanguageFolder, ""}, true, {0, 1, 6}},
      {"a folder of the user's choice", {TargetKind::PlainFolder, ""}, true, {0, 1, 6}},
      {"a plain folder ignores a language", {TargetKind::PlainFolder, "deu"}, true, {0, 1, 6}},
      {"a copy", {TargetKind::Copy, ""}, false, {0, 1, 2, 3, 4, 5, 6}},
      {"a copy, unlocked", {TargetKind::Copy, "deu"}, true, {0, 1, 2, 3, 4, 5, 6, 7}},
  };
  for (const Case& c : cases) EXPECT_EQ(FilesForTarget(files, 0, c.target, c.unlocked), c.written) << c.what;
  EXPECT_EQ(FilesForTarget(files, 1, {TargetKind::LanguageFolder, "deu"}, true), std::vector<int>{8});
  EXPECT_TRUE(FilesForTarget(files, 1, {TargetKind::LanguageFolder, "esn"}, true).empty());
}

// --- the pack through the wizard and the operations ----------------------------------------------

const std::string kUserSettings = "C:\\Users\\u\\AppData\\Roaming\\Freedom Scientific\\JAWS\\2024\\Settings\\";
const std::string kSharedSettings = "C:\\ProgramData\\Freedom Scientific\\JAWS\\2024\\Settings\\";
const std::string kChosenFolder = "C:\\Scripts\\";
const std::string kDefaultJss =
    "; shared\r\nScript SayAppVersion ()\r\nEndScript\r\n"
    "Void Function KeyPressedEvent (Int nKey, String strKeyName)\r\nEndFunction\r\n";

std::string Fixture(const std::string& file) {
  return test::ReadText(test::SourcePath("tests/fixtures/langpack/" + file));
}

// JAWS 2024 with French, German and Spanish settings, and the language pack read from the fake
// executable, as the program holds them when the user reaches the file page.
struct LanguagePack {
  test::FakePlatform fake;
  session::Session session{fake.Get()};
  wizard::Wizard w{session};

  LanguagePack() {
    test::AddJawsVersion(fake, {"2024", {"fra", "deu", "esn"}, {"fra", "deu", "esn"}});
    for (const char* language : {"fra", "deu", "esn"}) {
      fake.files.AddFile(kSharedSettings + language + "\\Default.Jss", kDefaultJss);
      fake.files.AddFile(kSharedSettings + language + "\\ConfigNames.Ini", "[ConfigNames]\r\n");
    }
    fake.files.AddFolder(kChosenFolder);
    fake.ui.BuildMainWindow();
    fake.files.AddFile(fake.shell.executable, test::InstallerFromManifest("tests/fixtures/langpack/langpack.ini"));
    EXPECT_EQ(ScanPackage(session.package, fake.files, session.log, fake.shell.executable), ScanResult::Ok);
    session.bases = core::ComputeFolderBases(fake.shell);
    jaws::DiscoverInstallations(session.installations, fake.registry, fake.files, fake.shell);
    session.installations.push_back(jaws::ChosenFolderEntry());
  }

  // The action, the target (a language of the user's JAWS 2024 settings, or "" for the chosen
  // folder) and group 2024 chosen; the file page filled, then left with what it shows.
  void Choose(Action action, const std::string& language) {
    w.choices.action = action;
    if (language.empty()) {
      w.choices.target = {static_cast<int>(session.installations.size()) - 1, "", kChosenFolder};
    } else {
      ASSERT_EQ(session.installations[0].scriptBasePath, kUserSettings);
      w.choices.target = {0, language, ""};
    }
    wizard::FillGroupCombo(w);
    w.choices.group = wizard::SelectedGroup(w);
    wizard::EnterPage(w, Control::FilePage);
    ASSERT_TRUE(wizard::LeaveFilePage(w, true));
  }

  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (const auto& r : fake.ui.At(Control::FileList).rows) rows.push_back(r.text);
    return rows;
  }
  std::vector<std::string>& Progress() { return fake.ui.At(Control::ProgressList).lines; }
  // Every file below `folder` but the settings the operations edit, with its bytes.
  std::map<std::string, std::string> FilesBelow(const std::string& folder) const {
    std::map<std::string, std::string> out;
    for (const std::string& f : fake.files.Files()) {
      if (f.rfind(folder, 0) != 0) continue;
      const std::string rest = f.substr(folder.size());
      if (rest == "Default.Jss" || rest == "ConfigNames.Ini" || rest.rfind("Bak\\", 0) == 0) continue;
      out[rest] = *fake.files.Content(f);
    }
    return out;
  }
};

// Target language x file marks -> the rows the file page shows and the files the action writes:
// the same files, always.
TEST(LanguagePack, TheFilePageListsExactlyTheFilesWritten) {
  const std::string compiled = "Notepad.jss, A compiler en premier";
  const std::string merge = "Notepad.velumerge.jss, Autoriser l'association avec le Default.JSS et compiler en 0ème";
  const std::string germanMerge =
      "Notepad.velumerge.jss, langue deu, Autoriser l'association avec le Default.JSS et compiler en 0ème";
  const std::map<std::string, std::string> base = {{"Notepad.jsm", Fixture("Notepad.jsm")},
                                                   {"Notepad.jss", Fixture("Notepad.jss")},
                                                   {"Notepad.velumerge.jss", Fixture("Notepad.velumerge.jss")}};
  struct Case {
    const char* what;
    Action action;
    std::string language;  // "" for the chosen folder
    std::vector<std::string> rows;
    std::string folder;  // where the files go
    std::map<std::string, std::string> written;
  };
  const std::string copy = kChosenFolder + "Notepad Scripts 1.0Jaws 2024\\";
  const Case cases[] = {
      {"German settings",
       Action::Install,
       "deu",
       {"Notepad.jsd, langue deu", "Notepad.jsm, langue deu", compiled, germanMerge},
       kUserSettings + "deu\\",
       {{"Notepad.jsd", Fixture("lang/deu/Notepad.jsd")},
        {"Notepad.jsm", Fixture("lang/deu/Notepad.jsm")},
        {"Notepad.jss", Fixture("Notepad.jss")},
        {"Notepad.velumerge.jss", Fixture("lang/deu/Notepad.velumerge.jss")}}},
      {"Spanish settings",
       Action::InstallAfterBackup,
       "esn",
       {"Notepad.jsm, langue esn", compiled, merge},
       kUserSettings + "esn\\",
       {{"Notepad.jsm", Fixture("lang/esn/Notepad.jsm")},
        {"Notepad.jss", Fixture("Notepad.jss")},
        {"Notepad.velumerge.jss", Fixture("Notepad.velumerge.jss")}}},
      {"French settings: the files for every language", Action::Install, "fra",
       {"Notepad.jsm", compiled, merge}, kUserSettings + "fra\\", base},
      {"the chosen folder: the files for every language", Action::Install, "",
       {"Notepad.jsm", compiled, merge}, kChosenFolder, base},
      {"a copy: every file, each language in its own folder",
       Action::CopyToFolder,
       "",
       {"Notepad.jsd, langue deu", "Notepad.jsm", "Notepad.jsm, langue deu", "Notepad.jsm, langue esn",
        "Notepad.jss", "Notepad.velumerge.jss", "Notepad.velumerge.jss, langue deu"},
       copy,
       {{"\\Notepad.jsm", Fixture("Notepad.jsm")},
        {"\\Notepad.jss", Fixture("Notepad.jss")},
        {"\\Notepad.velumerge.jss", Fixture("Notepad.velumerge.jss")},
        {"deu\\\\Notepad.jsd", Fixture("lang/deu/Notepad.jsd")},
        {"deu\\\\Notepad.jsm", Fixture("lang/deu/Notepad.jsm")},
        {"deu\\\\Notepad.velumerge.jss", Fixture("lang/deu/Notepad.velumerge.jss")},
        {"esn\\\\Notepad.jsm", Fixture("lang/esn/Notepad.jsm")}}},
      {"a copy into German settings is still a copy",
       Action::CopyToFolder,
       "deu",
       {"Notepad.jsd, langue deu", "Notepad.jsm", "Notepad.jsm, langue deu", "Notepad.jsm, langue esn",
        "Notepad.jss", "Notepad.velumerge.jss", "Notepad.velumerge.jss, langue deu"},
       kUserSettings + "deu\\Notepad Scripts 1.0Jaws 2024\\",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LanguagePack pack;
    pack.Choose(c.action, c.language);
    EXPECT_EQ(pack.Rows(), c.rows);
    const bool ok = c.action == Action::CopyToFolder
                        ? operations::CopyFilesToFolder(pack.session, pack.w.choices)
                        : operations::InstallFiles(pack.session, pack.w.choices, c.action == Action::InstallAfterBackup);
    EXPECT_TRUE(ok);
    const std::map<std::string, std::string> written = pack.FilesBelow(c.folder);
    if (!c.written.empty()) {
      EXPECT_EQ(written, c.written);
    }
    EXPECT_EQ(written.size(), c.rows.size());
  }
}

// The progress list names a language file's language as its row does.
TEST(LanguagePack, TheProgressListNamesTheLanguage) {
  LanguagePack pack;
  pack.Choose(Action::CopyToFolder, "");
  pack.fake.ui.ClearText(Control::ProgressList);
  ASSERT_TRUE(operations::CopyFilesToFolder(pack.session, pack.w.choices));
  EXPECT_EQ(pack.Progress(), (std::vector<std::string>{
                                 "", "* Copier les fichiers dans un dossier",
                                 "- Fichier Notepad.jsd, langue deu", " Copié avec succés !",
                                 "- Fichier Notepad.jsm", " Copié avec succés !",
                                 "- Fichier Notepad.jsm, langue deu", " Copié avec succés !",
                                 "- Fichier Notepad.jsm, langue esn", " Copié avec succés !",
                                 "- Fichier Notepad.jss", " Copié avec succés !",
                                 "- Fichier Notepad.velumerge.jss", " Copié avec succés !",
                                 "- Fichier Notepad.velumerge.jss, langue deu", " Copié avec succés !"}));
}

// The sensitive-function scan, the Default.Jss merge and the compilation follow the rule: the
// German merge file (which extends KeyPressedEvent) counts only for German settings.
TEST(LanguagePack, MergeScanAndCompilationFollowTheRule) {
  for (const std::string language : {"deu", "fra"}) {
    SCOPED_TRACE(language);
    const bool german = language == "deu";
    LanguagePack pack;
    pack.Choose(Action::Install, language);
    pack.fake.ui.ClearText(Control::ProgressList);
    session::ScanSensitiveFunctions(pack.session, pack.w.choices, pack.w.questions);
    const std::vector<std::string> warning = {
        "", "- Adaptation de fonctions sensible à la sécurité par Notepad.velumerge.jss", "Function KeyPressedEvent", ""};
    EXPECT_EQ(pack.Progress(), german ? warning : std::vector<std::string>{});
    EXPECT_EQ(pack.fake.ui.messages.size(), german ? 1u : 0u);

    pack.fake.ui.ClearText(Control::ProgressList);
    EXPECT_TRUE(operations::RunOperations(pack.session, pack.w.choices, pack.w.questions).Succeeded());
    const std::string folder = kUserSettings + language + "\\";
    const std::string defaultJss = pack.fake.files.Content(folder + "Default.Jss").value_or("");
    EXPECT_EQ(defaultJss.find("Editor-Skripte") != std::string::npos, german) << defaultJss;
    EXPECT_EQ(defaultJss.find("\"Notepad scripts\"") != std::string::npos, !german) << defaultJss;
    EXPECT_EQ(defaultJss.find("NotepadKeyPressed") != std::string::npos, german) << defaultJss;
    std::vector<std::string> compiled;
    for (const auto& s : pack.fake.processes.started()) compiled.push_back(s.arguments);
    EXPECT_EQ(compiled, (std::vector<std::string>{"\"" + folder + "Default.Jss\"", "\"" + folder + "Notepad.jss\""}));

    // The removal takes out what the installation added, in that language's Default.Jss.
    LanguagePack removal;
    for (const std::string& f : pack.fake.files.Files())
      if (f.rfind(folder, 0) == 0) removal.fake.files.AddFile(f, *pack.fake.files.Content(f));
    removal.Choose(Action::RemoveAssociation, language);
    EXPECT_EQ(removal.Rows(), std::vector<std::string>{german ? "Notepad.velumerge.jss, langue deu"
                                                              : "Notepad.velumerge.jss"});
    EXPECT_TRUE(operations::RunOperations(removal.session, removal.w.choices, removal.w.questions).Succeeded());
    EXPECT_EQ(removal.fake.files.Content(folder + "Default.Jss").value_or(""), kDefaultJss);
  }
}

// A language code is three letters, which may spell a device name of Windows: a copy refuses to
// make such a sub-folder, and copies the rest.
TEST(LanguagePack, ACopyRefusesALanguageFolderWindowsWouldTakeForADevice) {
  test::OperationsRun r;
  r.package.files.push_back({"notepad.jsm", "%JawsScriptPath%\\", *EncodeLanguageGroup(0, "con"), 0, 0, "device"});
  r.package.files.push_back({"notepad.jsm", "%JawsScriptPath%\\", *EncodeLanguageGroup(0, "deu"), 0, 0, "deutsch"});
  r.Prepare(Action::CopyToFolder, "C:\\Users\\u\\Downloads\\");
  EXPECT_FALSE(operations::CopyFilesToFolder(r.session, r.choices));
  const std::vector<std::string>& progress = r.Progress();
  const auto refused = std::find(progress.begin(), progress.end(), "- Fichier notepad.jsm, langue con");
  ASSERT_NE(refused, progress.end());
  EXPECT_EQ(*(refused + 1), "! Erreur durant la copie du fichier");
  EXPECT_TRUE(r.Logged("! Refused language con : a device name of Windows"));
  const std::string base = "C:\\Users\\u\\Downloads\\Bloc-notes Scripts 2.0Jaws 2024\\";
  EXPECT_EQ(r.Content(base + "deu\\\\notepad.jsm"), "deutsch");
  EXPECT_TRUE(r.FilesUnder("\\con").empty());
}

}  // namespace
}  // namespace velu::package
