// The JAWS environment and the startup sound through the real Windows backend, against the
// simulated installations that tools/jawssim/install-sim.sh lays out. Run by jaws_wine.sh, which
// lays the simulation out first (with 2020 running) and picks the tests of each stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/main.h"
#include "app/startup_sound.h"
#include "core/log.h"
#include "core/questions.h"
#include "core/macros.h"
#include "core/text.h"
#include "jaws/compile.h"
#include "jaws/installation.h"
#include "jaws/processes.h"
#include "jaws/restart.h"
#include "jaws_wine_support.h"
#include "package/package_reader.h"
#include "../unit/app_package_builder.h"

namespace velu::wine_test {
namespace {

const std::string kFs = "C:\\Program Files\\Freedom Scientific\\";
std::string Program(const std::string& v) { return kFs + "JAWS\\" + v + "\\"; }
std::string Runtime(const std::string& v) { return kFs + "RunTime JAWS\\" + v + "\\"; }

// Builds a fresh list on every call from the registry, files and shell of the given WineSystem.
std::vector<jaws::JawsInstallation> Discover(WineSystem& s) {
  platform::Platform p = s.Get();
  std::vector<jaws::JawsInstallation> list;
  jaws::DiscoverInstallations(list, p.registry, p.files, p.shell);
  return list;
}

// Throws instead of returning a reference to nothing. Google Test reports the exception as a
// failure of the test that called it.
const jaws::JawsInstallation& Find(const std::vector<jaws::JawsInstallation>& list, const std::string& name) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.name == name; });
  if (it == list.end()) throw std::runtime_error("no entry " + name);
  return *it;
}

// The order of languages in an entry is not fixed, so the list is split on '|' and sorted before
// comparison. For example, "fra|enu|deu|" becomes "deu|enu|fra|". The final '|' yields no empty
// part, and an empty input gives "".
std::string SortedLanguages(std::string languages) {
  std::vector<std::string> parts;
  std::stringstream in(languages);
  for (std::string part; std::getline(in, part, '|');) parts.push_back(part);
  std::sort(parts.begin(), parts.end());
  std::string out;
  for (const auto& part : parts) out += part + "|";
  return out;
}

// A file that cannot be opened reads as empty, so the find() checks on it simply fail.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Truncates any earlier content. Returns true only if the stream is still good after the write.
bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

// The condition is checked before the deadline, so one that already holds returns true at once.
// Otherwise the condition is polled every 100 ms until it holds or the deadline has passed.
template <typename Condition>
bool WaitUntil(int seconds, Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(WineDiscovery, FindsTheSimulatedVersionsOfThe64BitViewOnly) {
  WineSystem s;
  const auto list = Discover(s);
  std::vector<std::string> names;
  for (const auto& e : list) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{
                       "Mes paramètres de jaws 2024", "Paramètres partagés de jaws 2024",
                       "Mes paramètres de jaws 2020", "Paramètres partagés de jaws 2020",
                       "Mes paramètres de jaws 10.0", "Paramètres partagés de jaws 10.0",
                       "Mes paramètres de jaws 5.0"}));
  // No entry may come from a version key that contains 2099.
  for (const auto& e : list) EXPECT_EQ(e.versionKey.find("2099"), std::string::npos) << e.name;

  const platform::Platform p = s.Get();
  const std::string appData = p.shell.SpecialFolder(platform::SpecialFolderId::AppData);
  const auto& user = Find(list, "Mes paramètres de jaws 2024");
  EXPECT_EQ(user.installPath, Program("2024"));
  EXPECT_EQ(user.runtimePath, Runtime("2024"));
  EXPECT_EQ(user.scriptBasePath, appData + "Freedom Scientific\\JAWS\\2024\\Settings\\");
  EXPECT_EQ(SortedLanguages(user.languages), "deu|enu|fra|");
  const auto& old = Find(list, "Mes paramètres de jaws 5.0");
  // The 5.0 entry keeps its settings under the program folder, has no runtime folder, and has a
  // single language.
  EXPECT_EQ(old.scriptBasePath, Program("5.0") + "SETTINGS\\");
  EXPECT_EQ(old.runtimePath, "");
  EXPECT_EQ(old.languages, "fra|");
  EXPECT_EQ(SortedLanguages(Find(list, "Paramètres partagés de jaws 10.0").languages), "enu|fra|");
}

TEST(WineRunningJaws, FoundThroughItsProcess) {
  WineSystem s;
  auto list = Discover(s);
  platform::Platform p = s.Get();
  const std::uint32_t id = jaws::FindProcess(p.processes, "jfw.exe");
  ASSERT_NE(id, 0u);
  // Both sides are lowered because the image folder reported for the process may differ in case
  // from the simulated path.
  EXPECT_EQ(text::LowerUtf8(jaws::ProcessImageFolder(p.processes, id)), text::LowerUtf8(Program("2020")));
  EXPECT_EQ(jaws::FindProcess(p.processes, "JScript.exe"), 0u);
  // Besides returning the version, this marks the 2020 entries as running and gives them the " en
  // fonctionnement" name looked up below.
  EXPECT_EQ(jaws::DetectRunningJaws(list, p.processes), "2020");
  EXPECT_TRUE(Find(list, "Mes paramètres de jaws 2020 en fonctionnement").running);
  EXPECT_TRUE(Find(list, "Paramètres partagés de jaws 2020 en fonctionnement").running);
  EXPECT_FALSE(Find(list, "Mes paramètres de jaws 2024").running);
}

TEST(WineScriptManager, RefusedAtStart) {
  WineSystem s;
  platform::Platform p = s.Get();
  // The simulation has the script manager running, so Main must stop with a single message before
  // writing anything to the log.
  EXPECT_NE(jaws::FindProcess(p.processes, "JScript.exe"), 0u);
  EXPECT_EQ(app::Main(p), 0);
  EXPECT_EQ(s.ui.messages, std::vector<std::string>{"Info VeLu: Veuillez fermer le gestionnaire de script !"});
  EXPECT_TRUE(s.ui.logLines.empty());
}

// The start-up through the real backend, on a program without a package (this test program).
TEST(WineStartup, WithoutPackageLogsAndEnds) {
  WineSystem s;
  platform::Platform p = s.Get();
  EXPECT_EQ(app::Main(p), 0);
  EXPECT_EQ(s.ui.messages, std::vector<std::string>{"Erreur: Les données du fichier d'installation sont érronées !"});
  // The log lines are checked at fixed positions, so any line added before index 6 in the start-up
  // log would break this test.
  ASSERT_GE(s.ui.logLines.size(), 7u);
  EXPECT_EQ(s.ui.logLines[0], "VeLu 1.0.1002.2501");
  const std::string exe = p.shell.ExecutablePath();
  EXPECT_EQ(s.ui.logLines[3], "Main Exe in Use : " + exe);
  EXPECT_EQ(s.ui.logLines[4].rfind("Lang of Windows = ", 0), 0u);
  EXPECT_EQ(s.ui.logLines[6], "* File Scan : " + exe);
  // The mutex went with the end: a second start finds none.
  WineSystem again;
  platform::Platform q = again.Get();
  EXPECT_EQ(app::Main(q), 0);
  EXPECT_EQ(again.ui.messages.size(), 1u);
}

// Members are built in declaration order: log needs s.ui, p comes from s, and env uses p and log.
// Reordering them would hand uninitialised objects to the constructors.
struct CompileFixture {
  WineSystem s;
  core::Log log{s.ui};
  platform::Platform p = s.Get();
  jaws::JawsEnvironment env{p.files, p.processes, log};
  core::UiQuestions questions{p.ui};
  jaws::JawsInstallation jaws2024;
  std::string folder;
  CompileFixture() {
    const auto list = Discover(s);
    jaws2024 = Find(list, "Mes paramètres de jaws 2024");
    // Scripts are written to, and compiled in, the fra subfolder of the 2024 user settings.
    folder = jaws2024.scriptBasePath + "fra\\";
    jaws2024.destinationFolder = folder;
  }
  std::string Put(const std::string& name, const std::string& source) {
    // A failed write is recorded as a test failure, but the path is returned anyway so that the
    // test goes on.
    EXPECT_TRUE(WriteFile(folder + name, source));
    return folder + name;
  }
};

TEST(WineCompile, SuccessFailureAndTimeOut) {
  CompileFixture f;
  const std::string ok = f.Put("VeluOk.jss", "Script SayHello ()\r\n\tSayString (\"x\")\r\nEndScript\r\n");
  // The marker on the first line selects the simulated compiler's behaviour, as the checks below
  // show: fail ends with exit code 1, and hang never ends on its own.
  const std::string bad = f.Put("VeluFail.jss", "; jawssim: fail\r\nScript A ()\r\nEndScript\r\n");
  const std::string hang = f.Put("VeluHang.jss", "; jawssim: hang\r\nScript A ()\r\nEndScript\r\n");
  // Removes any output left by an earlier run, so the check on VeluOk.jsb sees only this
  // compilation.
  std::remove((f.folder + "VeluOk.jsb").c_str());

  EXPECT_TRUE(jaws::CompileScript(ok, f.jaws2024, f.env));
  EXPECT_NE(ReadFile(f.folder + "VeluOk.jsb").find("source-fnv1a64"), std::string::npos);

  EXPECT_FALSE(jaws::CompileScript(bad, f.jaws2024, f.env));
  EXPECT_EQ(f.s.ui.logLines.back(), " ExitCode = 1");

  const auto start = std::chrono::steady_clock::now();
  // The fourth argument is a 1500 ms limit. The last log line must then name the compiler's
  // process with a non-zero id.
  EXPECT_FALSE(jaws::CompileScript(hang, f.jaws2024, f.env, 1500));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(f.s.ui.logLines.back().rfind(" Id scompile.exe = ", 0), 0u);
  EXPECT_NE(f.s.ui.logLines.back(), " Id scompile.exe = 0");
}

TEST(WineCompile, ScriptsInCompileOrderWithTheirOutcomes) {
  CompileFixture f;
  f.Put("VeluFirst.jss", "Script A ()\r\nEndScript\r\n");
  f.Put("VeluBroken.jss", "Script A ()\r\n");  // no EndScript
  std::vector<jaws::CompileRow> rows(2);
  // The rows are given out of order. The progress lines show VeluFirst (1) compiled before
  // VeluBroken (2), and the single failure makes the whole call false.
  rows[0] = {"VeluBroken.jss", f.folder + "VeluBroken.jss", "", 0, 2, true, false, false, false, true};
  rows[1] = {"VeluFirst.jss", f.folder + "VeluFirst.jss", "", 0, 1, true, false, false, false, true};
  EXPECT_FALSE(jaws::CompileScripts({rows, 0, f.jaws2024, false}, f.env));
  EXPECT_EQ(f.s.ui.progressLines,
            (std::vector<std::string>{"", "* Compilation de fichier JSS", "- Script VeluFirst.jss",
                                      " Compilation effectuée avec succés !", "- Script VeluBroken.jss",
                                      "! La compilation a échouée"}));

  // The chosen folder has no compiler: nothing is looked for beside the installer.
  f.s.ui.logLines.clear();
  // ChosenFolderEntry has no installation behind it, so there is no compiler to run.
  EXPECT_FALSE(jaws::CompileScript(f.folder + "VeluFirst.jss", jaws::ChosenFolderEntry(), f.env));
  EXPECT_EQ(f.s.ui.logLines.back(), "! Error, file not found");
}

TEST(WineRestart, EndsAndRestartsJfw) {
  CompileFixture f;
  auto list = Discover(f.s);
  jaws::DetectRunningJaws(list, f.p.processes);
  jaws::JawsInstallation jaws2020 = Find(list, "Mes paramètres de jaws 2020 en fonctionnement");
  const std::uint32_t before = jaws::FindProcess(f.p.processes, "jfw.exe");
  ASSERT_NE(before, 0u);
  const std::string loadedLog = Program("2020") + "jfw-loaded.log";
  // The simulated jfw.exe appends a "ready" line to this file on each load. "ready 2" after the
  // restart proves that a new copy loaded.
  ASSERT_NE(ReadFile(loadedLog).find("ready 1"), std::string::npos);

  // The queued Yes answers the restart question that AskIfRunning puts while 2020 is running.
  f.s.ui.answers = {platform::MessageAnswer::Yes};
  EXPECT_EQ(jaws::FinishWithJaws(jaws2020, jaws::RestartChoice::AskIfRunning, f.questions, f.env),
            jaws::JawsFinish::Restarted);
  EXPECT_TRUE(Contains(f.s.ui.logLines, " JAWS is killed : 0"));
  EXPECT_EQ(f.s.ui.logLines.back(), " Launch Jaws !");
  EXPECT_EQ(f.s.ui.progressLines.back(), " Relance de JAWS effectuée !");
  EXPECT_TRUE(WaitUntil(60, [&] { return ReadFile(loadedLog).find("ready 2") != std::string::npos; }));
  const std::uint32_t after = jaws::FindProcess(f.p.processes, "jfw.exe");
  EXPECT_NE(after, 0u);
  // A different process id shows that the old jfw.exe was ended rather than left in place.
  EXPECT_NE(after, before);
}

// A package with a startup sound, written where the real file system reads it.
struct SoundFixture {
  WineSystem s;
  platform::Platform p = s.Get();
  session::Session session{p};
  std::string image;
  explicit SoundFixture(const std::string& wav) {
    test::PackageBuilder b;
    b.groups = {{"2024", "app"}};
    // The script goes to group 2024. The WAV is placed in the startup-sound group, which is what
    // PlayStartupSound looks for.
    b.files = {{"app.jss", "%JawsScriptPath%\\", 0, 0, 0, "Script x\r\nEndScript"},
               {"hello.wav", "%UserAppData%\\", package::kStartupSoundGroup, 0, 0, wav}};
    image = p.shell.TempFolder() + "velu-sound-test.exe";
    EXPECT_TRUE(WriteFile(image, b.Build()));
    // The package image is written to the temporary folder and scanned into session.package. The
    // destructor deletes it.
    EXPECT_EQ(package::ScanPackage(session.package, p.files, session.log, image), package::ScanResult::Ok);
  }
  ~SoundFixture() { std::remove(image.c_str()); }
};

// 8-bit mono at 8000 Hz: 8000 bytes a second.
std::string Pcm8(std::size_t samples) {
  std::string wav = "RIFF";
  const auto le = [&wav](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  // RIFF size is everything after the first 8 bytes: 36 header bytes plus the samples. The fmt
  // chunk that follows is 16 bytes: PCM, one channel, 8000 Hz, 8000 bytes a second, 1-byte blocks,
  // 8 bits.
  le(static_cast<std::uint32_t>(36 + samples), 4);
  wav += "WAVEfmt ";
  le(16, 4); le(1, 2); le(1, 2); le(8000, 4); le(8000, 4); le(1, 2); le(8, 2);
  wav += "data";
  le(static_cast<std::uint32_t>(samples), 4);
  // 0x80 is the midpoint of unsigned 8-bit PCM, so the sound is silent.
  wav.append(samples, '\x80');
  return wav;
}

// Accepts every sound, as a machine with a sound card does.
class AcceptingSound final : public platform::Sound {
 public:
  std::size_t playedBytes = 0;
  bool Init() override { return true; }
  // Keeps only the length of the last buffer played.
  bool PlayWav(const std::uint8_t*, std::size_t length) override {
    playedBytes = length;
    return true;
  }
  void Shutdown() override {}
};

TEST(WineStartupSound, PausesForItsLengthOrGoesOnSilently) {
  const std::string wav = Pcm8(1956);  // 2000 bytes in all at 8000 bytes a second: 250 ms

  // Read back from the package file through the real file system, with a sound output that
  // plays: the pause is the sound's length.
  SoundFixture playing(wav);
  AcceptingSound accepting;
  platform::Platform withSound = playing.p;
  // The same platform, with only the sound output swapped for AcceptingSound. The package is
  // copied from the fixture rather than scanned again.
  session::Session session{platform::Platform{withSound.files, withSound.registry, withSound.shell,
                                              withSound.processes, withSound.instance, withSound.network,
                                              accepting, withSound.clock, withSound.crypto, withSound.ui}};
  session.package = playing.session.package;
  app::PlayStartupSound(session);
  EXPECT_EQ(accepting.playedBytes, wav.size());
  const std::vector<std::uint8_t>& buffer = session.package.fileBuffer;
  ASSERT_GE(buffer.size(), wav.size());
  // The buffer read from the package must begin with the exact WAV bytes that were written.
  EXPECT_TRUE(std::equal(wav.begin(), wav.end(), buffer.begin(),
                         [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));
  EXPECT_EQ(playing.s.clock.sleeps, std::vector<std::uint32_t>{250});

  // The real sound output: under Wine without a sound device nothing plays and the start goes
  // on at once; with a device it plays and the same pause is asked.
  SoundFixture real(wav);
  win32::Win32Sound probe;
  // The expectations branch on whether this machine has a sound device that Win32Sound can open.
  const bool device = probe.Init();
  app::PlayStartupSound(real.session);
  if (device) {
    EXPECT_EQ(real.s.clock.sleeps, std::vector<std::uint32_t>{250});
  } else {
    EXPECT_TRUE(real.s.clock.sleeps.empty());
  }
  // Prints which branch ran, so that the test output shows whether a device was present.
  std::printf("sound device: %s; pauses asked: %zu\n", device ? "yes" : "no", real.s.clock.sleeps.size());
}

TEST(WineStartupSound, DamagedSoundIsSilent) {
  // Unreadable sound data must neither play nor pause the start.
  SoundFixture f(std::string(600, 'x'));  // not a WAV at all
  app::PlayStartupSound(f.session);
  EXPECT_TRUE(f.s.clock.sleeps.empty());
}

}  // namespace
}  // namespace velu::wine_test
