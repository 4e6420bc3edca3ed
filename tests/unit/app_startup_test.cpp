// The whole start-up on the fake platform: single instance, the script manager, the package,
// the log the program writes up to its event loop, and every orderly end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/event_loop.h"
#include "app/main.h"
#include "app/startup_sound.h"
#include "app_example_installer.h"
#include "app_package_builder.h"
#include "core/dates.h"
#include "core/fatal.h"
#include "core/log.h"
#include "jaws_fake_layout.h"
#include "package/extraction.h"
#include "package/package_reader.h"
#include "support/fixtures.h"
#include "wizard_walk.h"

namespace velu::app {
namespace {

using platform::Control;
using platform::RegistryRoot;
using platform::WindowShow;
using test::FakePlatform;

// The sample pack: two groups, a script, a merge file and a startup sound.
test::PackageBuilder SamplePackage() {
  // The package is returned as a builder, so tests can edit groups, files or info before `Run`
  // builds the bytes.
  test::PackageBuilder b;
  b.info.creationDate = 1733760300;  // 2024-12-09 16:05:00
  b.info.applicationName = "Bloc-notes";
  b.info.applicationVersion = "11";
  b.info.scriptName = "BlocNotes";
  b.info.scriptVersion = "2.0";
  b.info.author = "Équipe d'exemple";
  b.info.creationLabel = "velupack";
  // Group indices are their positions: 0 is "2024" and 1 is "2020". The third field of each file
  // entry refers to these indices.
  b.groups = {{"2024", "notepad"}, {"2020", "notepad"}};
  // Entry 1 is the merge file flagged `AssociateDefaultJss`.
  // `ActionComboOffersRemovalOnlyWithAMergeFile` erases or regroups it by its index, so the order
  // matters.
  b.files = {{"notepad.jss", "%JawsScriptPath%\\", 0, 1, package::file_flags::Compile, "Script A ()\r\nEndScript\r\n"},
             {"notepad.jsm", "%JawsScriptPath%\\", 0, 0, package::file_flags::AssociateDefaultJss, "; merge\r\n"},
             {"notepad.jss", "%JawsScriptPath%\\", 1, 1, package::file_flags::Compile, "Script A ()\r\nEndScript\r\n"}};
  return b;
}

// A machine shaped like the simulated JAWS layout: 2024 and 2020 with user and shared
// settings in three languages, 10.0 with user settings, 5.0 under its program folder.
struct Startup {
  FakePlatform fake;
  // The member is built from `SamplePackage` but is only turned into bytes in `Run`. Edits made
  // after construction are therefore still packaged.
  test::PackageBuilder package = SamplePackage();
  Startup() {
    test::AddJawsVersion(fake, {"2024", {"deu", "enu", "fra"}, {"deu", "enu", "fra"}});
    test::AddJawsVersion(fake, {"2020", {"enu", "fra"}, {"enu", "fra"}});
    test::AddJawsVersion(fake, {"10.0", {"fra"}, {}});
    test::AddJawsVersion(fake, {"5.0", {"enu"}, {}});
    // The registry value "FRA" is logged lowercased as "Lang of Windows = fra". It also selects
    // "Français" in the language combo.
    fake.registry.SetValue(RegistryRoot::CurrentUser, "Control Panel\\International", "sLanguage", "FRA");
  }
  // Each call writes the package as the executable's own bytes and runs the whole `Main` on the
  // fake platform.
  int Run() {
    fake.files.AddFile(fake.shell.executable, package.Build());
    platform::Platform p = fake.Get();
    return Main(p);
  }
  // Returns a reference into the fake UI, so it shows the log as `Main` left it.
  std::vector<std::string>& log() { return fake.ui.At(Control::LogList).lines; }
  // What the package reader logs for this package, read on its own.
  std::vector<std::string> ReaderLines() {
    // The scan runs on a separate fake platform, so its log holds only the reader's lines. Tests
    // splice these lines into the expected start-up log, which keeps them independent of the
    // reader's exact wording.
    FakePlatform other;
    other.files.AddFile(fake.shell.executable, package.Build());
    core::Log readerLog(other.ui);
    package::Package p;
    EXPECT_EQ(package::ScanPackage(p, other.files, readerLog, fake.shell.executable),
              package::ScanResult::Ok);
    return other.ui.At(Control::LogList).lines;
  }
};

TEST(AppStartup, LogsEverythingUpToTheEventLoop) {
  Startup s;
  // The running jfw.exe from the 2020 program folder is what adds " en fonctionnement" to the 2020
  // entry.
  s.fake.processes.AddRunning(300, "jfw.exe", test::ProgramFolder("2020"));
  EXPECT_EQ(s.Run(), 0);

  // These are the header lines `Main` writes before reading the package. Index 4 is the Windows
  // language line, which `EmptyOrMissingWindowsLanguageReadsFra` reads with `at(4)`.
  std::vector<std::string> expected = {
      "VeLu 1.0.1002.2501",
      "Programme conçu par l'équipe VeLu",
      "",
      "Main Exe in Use : C:\\Users\\u\\Downloads\\Setup.exe",
      "Lang of Windows = fra",
      ""};
  const std::vector<std::string> reader = s.ReaderLines();
  ASSERT_FALSE(reader.empty());
  EXPECT_EQ(reader[0], "* File Scan : C:\\Users\\u\\Downloads\\Setup.exe");
  for (const std::string& line : reader) expected.push_back(line);
  const std::string user = "C:\\Users\\u\\AppData\\Roaming\\Freedom Scientific\\JAWS\\";
  // Versions are logged in the order they were added, and each language list is sorted and ends
  // with "|". 10.0 has only user settings. 5.0 has its script base under the program folder and an
  // empty runtime path. The sample has no startup sound, so no extraction lines follow.
  for (const std::string& line : std::vector<std::string>{
           "* Created on velupack the 09/12/2024",
           "* Enumerate Jaws Version installed : ",
           "Mes paramètres de jaws 2024 with lang=deu|enu|fra|",
           " Script Base Path = " + user + "2024\\Settings\\",
           " Install Path = " + test::ProgramFolder("2024"),
           " RunTime Path = " + test::RuntimeFolder("2024"),
           "",
           "Mes paramètres de jaws 2020 en fonctionnement with lang=enu|fra|",
           " Script Base Path = " + user + "2020\\Settings\\",
           " Install Path = " + test::ProgramFolder("2020"),
           " RunTime Path = " + test::RuntimeFolder("2020"),
           "",
           "Mes paramètres de jaws 10.0 with lang=fra|",
           " Script Base Path = " + user + "10.0\\Settings\\",
           " Install Path = " + test::ProgramFolder("10.0"),
           " RunTime Path = " + test::RuntimeFolder("10.0"),
           "",
           "Mes paramètres de jaws 5.0 with lang=enu|",
           " Script Base Path = " + test::ProgramFolder("5.0") + "SETTINGS\\",
           " Install Path = " + test::ProgramFolder("5.0"),
           " RunTime Path = ",
           ""})
    expected.push_back(line);
  EXPECT_EQ(s.log(), expected);
}

// The machine of the simulated JAWS layout (2024 and 2020 in three languages, 10.0 in two, 5.0
// under its program folder) with JAWS 2020 running.
struct JawssimMachine : Startup {
  std::string installer = test::ExampleInstaller();
  JawssimMachine() {
    // A fresh registry drops the base machine's versions and its sLanguage value. The log still
    // reads "fra" because a missing value falls back to fra.
    fake.registry = test::FakeRegistry();
    fake.files.Remove(test::ProgramFolder("5.0") + "SETTINGS\\enu");  // left by the base machine
    // Languages are given out of order here, but the expected log shows them sorted: "fra, enu,
    // deu" is logged as "deu|enu|fra|".
    test::AddJawsVersion(fake, {"2024", {"fra", "enu", "deu"}, {"fra", "enu", "deu"}});
    test::AddJawsVersion(fake, {"2020", {"fra", "enu", "deu"}, {"fra", "enu", "deu"}});
    test::AddJawsVersion(fake, {"10.0", {"fra", "enu"}, {"fra", "enu"}});
    test::AddJawsVersion(fake, {"5.0", {"fra"}, {}});
    fake.processes.AddRunning(412, "jfw.exe", test::ProgramFolder("2020"));
  }
  int RunExample() {
    fake.files.AddFile(fake.shell.executable, installer);
    platform::Platform p = fake.Get();
    return Main(p);
  }
};

TEST(AppStartup, ExamplePackageOnTheSimulatedJaws) {
  JawssimMachine m;
  ASSERT_FALSE(m.installer.empty());
  EXPECT_EQ(m.RunExample(), 0);

  // What the reader logs of this installer, read on its own.
  test::FakePlatform alone;
  alone.files.AddFile(m.fake.shell.executable, m.installer);
  core::Log aloneLog(alone.ui);
  package::Package pack;
  ASSERT_EQ(package::ScanPackage(pack, alone.files, aloneLog, m.fake.shell.executable),
            package::ScanResult::Ok);
  const std::vector<std::string> reader = alone.ui.At(Control::LogList).lines;
  // This guards against an empty or failed reader log, which would make the comparison below pass
  // trivially.
  ASSERT_GT(reader.size(), 10u);

  const std::string user = "C:\\Users\\u\\AppData\\Roaming\\Freedom Scientific\\JAWS\\";
  std::vector<std::string> expected = {"VeLu 1.0.1002.2501", "Programme conçu par l'équipe VeLu", "",
                                       "Main Exe in Use : C:\\Users\\u\\Downloads\\Setup.exe",
                                       "Lang of Windows = fra", ""};
  expected.insert(expected.end(), reader.begin(), reader.end());
  for (const std::string& line : std::vector<std::string>{
           "* Created on Bloc-notes 1.2 the 01/12/2026",
           "* Enumerate Jaws Version installed : ",
           "Mes paramètres de jaws 2024 with lang=deu|enu|fra|",
           " Script Base Path = " + user + "2024\\Settings\\",
           " Install Path = " + test::ProgramFolder("2024"),
           " RunTime Path = " + test::RuntimeFolder("2024"),
           "",
           "Mes paramètres de jaws 2020 en fonctionnement with lang=deu|enu|fra|",
           " Script Base Path = " + user + "2020\\Settings\\",
           " Install Path = " + test::ProgramFolder("2020"),
           " RunTime Path = " + test::RuntimeFolder("2020"),
           "",
           "Mes paramètres de jaws 10.0 with lang=enu|fra|",
           " Script Base Path = " + user + "10.0\\Settings\\",
           " Install Path = " + test::ProgramFolder("10.0"),
           " RunTime Path = " + test::RuntimeFolder("10.0"),
           "",
           "Mes paramètres de jaws 5.0 with lang=fra|",
           " Script Base Path = " + test::ProgramFolder("5.0") + "SETTINGS\\",
           " Install Path = " + test::ProgramFolder("5.0"),
           " RunTime Path = ",
           ""})
    expected.push_back(line);
  // Then what the extraction of the startup sound logs.
  const std::size_t before = alone.ui.At(Control::LogList).lines.size();
  const auto sound = std::find_if(pack.files.begin(), pack.files.end(),
                                  [](const package::FileEntry& f) { return f.group == package::kStartupSoundGroup; });
  ASSERT_NE(sound, pack.files.end());
  // Extracting the sound on the separate platform reproduces the log lines that start-up writes
  // when it plays the welcome sound.
  ASSERT_TRUE(package::ExtractFile(pack, alone.files, aloneLog, &*sound, "", true));
  const std::vector<std::string>& extraction = alone.ui.At(Control::LogList).lines;
  expected.insert(expected.end(), extraction.begin() + static_cast<std::ptrdiff_t>(before), extraction.end());
  const std::vector<std::string>& log = m.log();
  // Sizes are checked first. This stops the loop from indexing past either vector, and a per-line
  // mismatch then reports its index.
  ASSERT_EQ(log.size(), expected.size());
  for (std::size_t i = 0; i < log.size(); ++i) EXPECT_EQ(log[i], expected[i]) << "line " << i;

  // The page the user sees first, and the welcome sound with its pause.
  test::RecordingUi& ui = m.fake.ui;
  EXPECT_EQ(ui.title, "VeLu pour Bloc-notes");
  EXPECT_TRUE(ui.At(Control::RestartCheckBox).checked);
  EXPECT_TRUE(ui.At(Control::VersionCheckButton).visible);
  EXPECT_EQ(ui.RowCount(Control::ActionCombo), 4);
  EXPECT_EQ(ui.Text(Control::VersionCombo), "Mes paramètres de jaws 2020 en fonctionnement");
  ASSERT_EQ(m.fake.sound.played.size(), 1u);
  const std::string wav = test::ReadText(test::SourcePath("examples/notepad/Welcome.wav"));
  EXPECT_EQ(m.fake.sound.played[0], wav);
  ASSERT_EQ(m.fake.clock.sleeps.size(), 1u);
  // The pause must equal what `StartupSoundPause` computes from the same example file's bytes.
  // This ties the start-up path to the header rule tested in the sound tests.
  EXPECT_EQ(m.fake.clock.sleeps[0],
            StartupSoundPause(reinterpret_cast<const std::uint8_t*>(wav.data()), wav.size()));
  EXPECT_GT(m.fake.clock.sleeps[0], 0u);
  EXPECT_TRUE(ui.messages.empty());
}

TEST(AppStartup, ShowsTheWelcomePageWithFilledCombos) {
  Startup s;
  s.fake.processes.AddRunning(300, "jfw.exe", test::ProgramFolder("2020"));
  s.Run();
  test::RecordingUi& ui = s.fake.ui;
  EXPECT_TRUE(ui.built && ui.shortcutsBuilt && ui.shown);
  EXPECT_TRUE(ui.At(Control::ViewerText).wordWrap);
  EXPECT_EQ(ui.title, "VeLu pour Bloc-notes");
  EXPECT_TRUE(ui.At(Control::WelcomePage).visible);
  EXPECT_FALSE(ui.At(Control::ActionPage).visible);
  EXPECT_EQ(ui.At(Control::FolderField).text, "C:\\Users\\u\\Downloads\\");
  // Shared entries hidden; the running JAWS preselected; its languages with French chosen.
  std::vector<std::string> versions;
  for (const auto& row : ui.At(Control::VersionCombo).rows) versions.push_back(row.text);
  // After the four JAWS entries, the last row lets the user pick an arbitrary folder.
  EXPECT_EQ(versions, (std::vector<std::string>{"Mes paramètres de jaws 2024",
                                                "Mes paramètres de jaws 2020 en fonctionnement",
                                                "Mes paramètres de jaws 10.0", "Mes paramètres de jaws 5.0",
                                                "Choix d'un dossier"}));
  EXPECT_EQ(ui.Text(Control::VersionCombo), "Mes paramètres de jaws 2020 en fonctionnement");
  // French is chosen because Windows reports fra and the preselected 2020 entry has a fra
  // language.
  EXPECT_EQ(ui.Text(Control::LanguageCombo), "Français");
  EXPECT_EQ(ui.RowCount(Control::ActionCombo), 4);
  EXPECT_EQ(ui.Text(Control::ActionCombo), "Installer les fichiers après la sauvegarde des anciens scrips");
  // The welcome text first, the next button 1.6 s later (one wait); then the loop waits unbounded.
  EXPECT_EQ(ui.focusHistory, (std::vector<Control>{Control::WelcomeText, Control::NextButton}));
  // `nullopt` is the unbounded wait. There are only two waits because the fake has no queued
  // events and the loop ends on its own.
  EXPECT_EQ(ui.waits, (std::vector<std::optional<std::uint32_t>>{kFirstFocusDelayMs, std::nullopt}));
  // The log has no label before it: it is named for a screen reader.
  EXPECT_EQ(ui.At(Control::LogList).accessibleName, "Log");
  EXPECT_FALSE(s.fake.instance.mutexHeld);  // released after the loop
  EXPECT_TRUE(ui.messages.empty());
}

TEST(AppStartup, EmptyOrMissingWindowsLanguageReadsFra) {
  // An empty value and an absent value must both give fra. The absent case needs a new registry,
  // which also wipes the base versions, so one JAWS version is added back.
  for (const char* value : std::initializer_list<const char*>{"", nullptr}) {
    Startup s;
    if (value != nullptr) {
      s.fake.registry.SetValue(RegistryRoot::CurrentUser, "Control Panel\\International", "sLanguage", value);
    } else {
      s.fake.registry = test::FakeRegistry();
      test::AddJawsVersion(s.fake, {"2024", {"fra"}, {}});
    }
    s.Run();
    EXPECT_EQ(s.log().at(4), "Lang of Windows = fra");
  }
  Startup english;
  // "ENU" is lowercased as well, so the fallback to fra applies only when the value is empty or
  // missing.
  english.fake.registry.SetValue(RegistryRoot::CurrentUser, "Control Panel\\International", "sLanguage", "ENU");
  english.Run();
  EXPECT_EQ(english.log().at(4), "Lang of Windows = enu");
}

TEST(AppStartup, SecondInstanceWakesTheFirstAndEnds) {
  Startup s;
  // An existing mutex means another instance is running, so this run only wakes that instance and
  // returns 0.
  s.fake.instance.mutexExists = true;
  s.fake.instance.windows["VeLu"] = 77;
  EXPECT_EQ(s.Run(), 0);
  using Show = std::pair<std::uintptr_t, WindowShow>;
  EXPECT_EQ(s.fake.instance.shows,
            (std::vector<Show>{{77, WindowShow::Hide}, {77, WindowShow::Minimize}, {77, WindowShow::Restore}}));
  EXPECT_FALSE(s.fake.ui.built);
  EXPECT_TRUE(s.fake.ui.messages.empty());

  Startup noWindow;
  noWindow.fake.instance.mutexExists = true;
  // A window titled with the package name is not found, so nothing is shown, and the run still
  // ends with 0.
  noWindow.fake.instance.windows["VeLu pour Bloc-notes"] = 78;  // the title must be exactly "VeLu"
  EXPECT_EQ(noWindow.Run(), 0);
  EXPECT_TRUE(noWindow.fake.instance.shows.empty());
}

TEST(AppStartup, EndsQuietlyWhenTheMutexCannotBeCreated) {
  Startup s;
  // Failure to create the mutex ends the run with 0, with no window and no message.
  s.fake.instance.mutexFails = true;
  EXPECT_EQ(s.Run(), 0);
  EXPECT_FALSE(s.fake.ui.built);
  EXPECT_TRUE(s.fake.ui.messages.empty());
  EXPECT_TRUE(s.fake.instance.shows.empty());
}

TEST(AppStartup, ScriptManagerRunning) {
  Startup s;
  // A running JScript.exe is checked before the package is read. This is why the log stays empty
  // and the mutex is not held when the message appears.
  s.fake.processes.AddRunning(12, "JScript.exe");
  EXPECT_EQ(s.Run(), 0);
  ASSERT_EQ(s.fake.ui.messages.size(), 1u);
  EXPECT_EQ(s.fake.ui.messages[0].title, "Info VeLu");
  EXPECT_EQ(s.fake.ui.messages[0].text, "Veuillez fermer le gestionnaire de script !");
  EXPECT_FALSE(s.fake.ui.built);
  EXPECT_TRUE(s.log().empty());  // the package was not read
  EXPECT_FALSE(s.fake.instance.mutexHeld);
}

TEST(AppStartup, PackageThatCannotBeRead) {
  // All three cases lead to the same error message. "missing executable" adds no file at all, "no
  // package" adds a bare program with no package data, and "no group" adds a package whose group
  // list is empty.
  for (const char* what : {"no package", "no group", "missing executable"}) {
    Startup s;
    if (std::string(what) == "no group") s.package.groups.clear();
    // The platform is taken before the file is added, so `Run` cannot be used here. `Run` would
    // always write the built package.
    platform::Platform p = s.fake.Get();
    if (std::string(what) == "no package") s.fake.files.AddFile(s.fake.shell.executable, "MZ a bare program");
    if (std::string(what) == "no group") s.fake.files.AddFile(s.fake.shell.executable, s.package.Build());
    EXPECT_EQ(Main(p), 0) << what;
    ASSERT_EQ(s.fake.ui.messages.size(), 1u) << what;
    EXPECT_EQ(s.fake.ui.messages[0].title, "Erreur");
    EXPECT_EQ(s.fake.ui.messages[0].text, "Les données du fichier d'installation sont érronées !");
    EXPECT_FALSE(s.fake.ui.shown) << what;
    EXPECT_TRUE(s.fake.ui.waits.empty()) << what;
    EXPECT_FALSE(s.fake.instance.mutexHeld) << what;
  }
}

TEST(AppStartup, WindowConstructionFailuresAreFatal) {
  Startup build;
  // The build-failure code set on the fake is passed through to `FatalErrorMessage`. The log stays
  // empty, so window construction happens before anything is logged.
  build.fake.ui.buildFailure = 7;
  EXPECT_EQ(build.Run(), 0);
  ASSERT_EQ(build.fake.ui.messages.size(), 1u);
  EXPECT_EQ(build.fake.ui.messages[0].title, "Erreur");
  EXPECT_EQ(build.fake.ui.messages[0].text, core::FatalErrorMessage({}, 7));
  EXPECT_TRUE(build.log().empty());

  Startup shortcuts;
  shortcuts.fake.ui.shortcutsFail = true;
  EXPECT_EQ(shortcuts.Run(), 0);
  ASSERT_EQ(shortcuts.fake.ui.messages.size(), 1u);
  // A shortcut failure is reported with code 4 no matter what the fake returns, and the window is
  // never shown.
  EXPECT_EQ(shortcuts.fake.ui.messages[0].text, core::FatalErrorMessage({}, 4));
  EXPECT_FALSE(shortcuts.fake.ui.shown);
}

TEST(AppStartup, ActionComboOffersRemovalOnlyWithAMergeFile) {
  Startup without;
  // Erasing entry 1 removes the only merge file, which drops the fourth action, "Retirer
  // l'association du Default.JSS".
  without.package.files.erase(without.package.files.begin() + 1);
  without.Run();
  EXPECT_EQ(without.fake.ui.RowCount(Control::ActionCombo), 3);
  EXPECT_EQ(without.fake.ui.Text(Control::ActionCombo), "Installer les fichiers après la sauvegarde des anciens scrips");
  std::vector<std::string> actions;
  Startup with;
  // Moving the merge file to group 1 keeps all four actions, so the check covers the whole package
  // and not a single group.
  with.package.files[1].group = 1;  // in any group
  with.Run();
  for (const auto& row : with.fake.ui.At(Control::ActionCombo).rows) actions.push_back(row.text);
  EXPECT_EQ(actions, (std::vector<std::string>{"Installer les fichiers",
                                               "Installer les fichiers après la sauvegarde des anciens scrips",
                                               "Copier les fichiers dans un dossier",
                                               "Retirer l'association du Default.JSS"}));
}

TEST(AppStartup, AutomaticVersionCheckThroughTheOperations) {
  struct Case {
    std::int32_t flags;
    bool withOperations;
    std::vector<std::string> calls;
  };
  // The start-up check runs only when the package asks for it and an operations factory is
  // supplied. `OfferVersionCheck` alone makes no call, and the default `OperationsFactory()` makes
  // none either.
  const Case cases[] = {
      {package::package_flags::CheckVersionAtStart, true, {"check at start"}},
      {package::package_flags::OfferVersionCheck, true, {}},
      {package::package_flags::CheckVersionAtStart, false, {}},
  };
  for (const Case& c : cases) {
    Startup s;
    s.package.info.packageFlags = c.flags;
    std::vector<std::string> calls;
    // A new version accepted at start asks the wizard to end; it opens all the same.
    auto operations = test::MakeFakeOperations(calls, [](session::Session& session) {
      // The check runs after the welcome page is visible. Returning true means a new version was
      // accepted, yet the wizard still opens.
      EXPECT_TRUE(session.sys.ui.IsVisible(Control::WelcomePage));
      return true;
    });
    s.fake.files.AddFile(s.fake.shell.executable, s.package.Build());
    platform::Platform p = s.fake.Get();
    EXPECT_EQ(Main(p, c.withOperations ? operations : OperationsFactory()), 0);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(s.fake.ui.focused, Control::NextButton);  // the loop ran until the focus landed
  }
}

TEST(AppStartup, CancelButtonEndsTheLoop) {
  Startup s;
  // This caps idle waits, so a loop that ignored the queued events ends instead of hanging the
  // test.
  s.fake.ui.maxIdleWaits = 3;  // no endless idle waits should the loop misbehave
  s.fake.ui.events.push_back({platform::EventKind::ControlEvent, Control::CancelButton, {}, platform::ControlAction::Clicked});
  s.fake.ui.events.push_back({platform::EventKind::Close, {}, {}});
  EXPECT_EQ(s.Run(), 0);
  // Only one wait is recorded, so the queued cancel click and close ended the loop without
  // reaching the idle guard.
  EXPECT_EQ(s.fake.ui.waits.size(), 1u);
}

// Start-up runs the check for a package that asks for it; whatever the user answers, the
// wizard then opens.
TEST(AppStartup, VersionCheckedAtStartWhenThePackageAsksForIt) {
  for (const bool asks : {true, false}) {
    SCOPED_TRACE(asks);
    test::FakePlatform fake;
    test::AddJawsVersion(fake, {"2024", {"fra"}, {}});
    // A temp folder is created so the version check has somewhere to download to.
    fake.files.AddFolder(fake.shell.temp);
    test::PackageBuilder b;
    b.info.creationDate = static_cast<std::int32_t>(core::FromCivil({2024, 12, 9, 16, 5, 0}));
    b.info.applicationName = "Bloc-notes";
    b.info.applicationVersion = "11";
    b.info.scriptName = "BlocNotes";
    b.info.updateSiteUrl = "http://example.org/scripts";
    b.info.packageFlags = package::package_flags::OfferVersionCheck |
                          (asks ? package::package_flags::CheckVersionAtStart : 0);
    b.groups = {{"2024", "notepad"}};
    b.files = {{"notepad.jss", "%JawsScriptPath%\\", 0, 0, 0, "x"}};
    fake.files.AddFile(fake.shell.executable, b.Build());
    fake.network.documents["http://example.org/scripts/Bloc-notes-11.QRN"] =
        "Name New Version = https://example.org/v12.zip\r\nNew Date = 01/02/2027 10:00\r\n";
    platform::Platform p = fake.Get();
    EXPECT_EQ(app::Main(p), 0);
    // One download happens only when the package asks for the check at start. The new-version link
    // is then opened in the shell, and with `OfferVersionCheck` alone nothing is fetched.
    EXPECT_EQ(fake.network.downloads.size(), asks ? 1u : 0u);
    EXPECT_EQ(fake.shell.opened, asks ? std::vector<std::string>{"https://example.org/v12.zip"}
                                      : std::vector<std::string>{});
    EXPECT_FALSE(fake.ui.waits.empty());  // the event loop ran
  }
}

}  // namespace
}  // namespace velu::app
