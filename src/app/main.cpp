// Start-up of the installer: one instance only, the log header, the JAWS installations, the
// package read from our own executable, the first page; then the event loop, and an orderly end
// on every path.
#include "app/main.h"

#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/event_loop.h"
#include "app/quiet_run.h"
#include "app/quiet_texts.h"
#include "app/startup_sound.h"
#include "core/dates.h"
#include "core/fatal.h"
#include "core/macros.h"
#include "core/text.h"
#include "jaws/installation.h"
#include "jaws/processes.h"
#include "app/wizard_operations.h"
#include "package/package_reader.h"
#include "velu_version.h"
#include "wizard/dispatch.h"
#include "wizard/navigation.h"
#include "wizard/wizard.h"
#include "wizard/wizard_pages.h"

namespace velu::app {
namespace {

using core::Text;
using platform::Control;
using platform::MessageButtons;

// The code that ShowFatalError receives when the shortcuts and the menu cannot be built.
constexpr int kShortcutsFatalCode = 4;

// Releases the platform's facilities; every way the program ends goes through here.
void Shutdown(platform::Platform& platform) {
  // Sound is released before the window system, on every path through Main.
  platform.sound.Shutdown();
  platform.ui.Shutdown();
}

// Brings the running instance's window to the user's attention.
void WakeOtherInstance(platform::Instance& instance) {
  // Zero means that no window of the other instance was found, and nothing is shown.
  const std::uintptr_t window = instance.FindTopLevelWindow(kInstanceName);
  if (window == 0) return;
  // The three calls are made in this order and end with the window restored.
  instance.ShowTopLevelWindow(window, platform::WindowShow::Hide);
  instance.ShowTopLevelWindow(window, platform::WindowShow::Minimize);
  instance.ShowTopLevelWindow(window, platform::WindowShow::Restore);
}

void LogHeader(session::Session& session) {
  core::Log& log = session.log;
  // The version macro is joined to the literal at compile time.
  log.AddLogLine("VeLu " VELU_VERSION);
  log.AddLogLine("Programme conçu par l'équipe VeLu");
  log.AddLogLine("");
  log.AddLogLine("Main Exe in Use : " + session.executablePath);
}

void ReadWindowsLanguage(session::Session& session) {
  // The value is lower-cased; when it is absent or empty, "fra" is logged and stored in its place.
  std::string language = text::LowerUtf8(jaws::ReadRegistryString(
      session.sys.registry, platform::RegistryRoot::CurrentUser, "Control Panel\\International",
      "sLanguage"));
  if (language.empty()) language = "fra";
  session.windowsLanguage = language;
  session.log.AddLogLine("Lang of Windows = " + language);
  session.log.AddLogLine("");
}

// False when the program must end (the user has been told).
bool ReportPackage(platform::Ui& ui, const core::Texts& texts, package::ScanResult result) {
  // Ok is the only result that lets the run go on. OutOfMemory has its own message, and Invalid,
  // or any other value, falls through to the invalid-package message.
  switch (result) {
    case package::ScanResult::Ok:
      return true;
    case package::ScanResult::OutOfMemory:
      ui.ShowMessage(std::string(texts(Text::TitleError)), std::string(texts(Text::OutOfMemory)), MessageButtons::Ok);
      return false;
    case package::ScanResult::Invalid:
      break;
  }
  ui.ShowMessage(std::string(texts(Text::TitleError)), std::string(texts(Text::PackageInvalid)), MessageButtons::Ok);
  return false;
}

void LogInstallations(session::Session& session) {
  core::Log& log = session.log;
  log.AddLogLine("* Enumerate Jaws Version installed : ");
  for (const jaws::JawsInstallation& entry : session.installations) {
    // Only user-settings entries are written; entries of other kinds found by discovery are left
    // out of the log.
    if (entry.kind != jaws::InstallationKind::UserSettings) continue;
    log.AddLogLine(entry.name + " with lang=" + entry.languages);
    log.AddLogLine(" Script Base Path = " + entry.scriptBasePath);
    log.AddLogLine(" Install Path = " + entry.installPath);
    log.AddLogLine(" RunTime Path = " + entry.runtimePath);
    log.AddLogLine("");
  }
}

// Everything between the single-instance check and the end; returns when the program must end.
void Run(wizard::Wizard& w) {
  session::Session& session = w.session;
  platform::Platform& sys = session.sys;
  // A process found by this name (non-zero result) stops the run before any window is built, after
  // a single message.
  if (jaws::FindProcess(sys.processes, "JScript.exe") != 0) {
    sys.ui.ShowMessage(std::string(session.texts(Text::TitleInfoVeLu)),
                       std::string(session.texts(Text::CloseScriptManager)), MessageButtons::Ok);
    return;
  }
  // A returned value is an error code for ShowFatalError; an empty optional means the window was
  // built.
  if (const std::optional<int> fatal = sys.ui.BuildMainWindow()) {
    core::ShowFatalError(sys.ui, session.texts, *fatal);
    return;
  }
  // Set before the texts are placed, so the viewer wraps from its first contents on.
  sys.ui.SetWordWrap(Control::ViewerText, true);
  wizard::SetControlTexts(sys.ui, session.texts);

  if (!ReportPackage(sys.ui, session.texts, OpenSession(session))) return;
  // The package may have chosen another language than the one the window was built in.
  wizard::SetControlTexts(sys.ui, session.texts);

  if (!sys.ui.BuildShortcutsAndMenu(wizard::Shortcuts(session.texts.language))) {
    core::ShowFatalError(sys.ui, session.texts, kShortcutsFatalCode);
    return;
  }
  // The combos are filled after OpenSession, because they need the installations it discovered and
  // the texts in their final language.
  wizard::FillVersionCombo(w);
  wizard::FillActionCombo(w);
  // The folder field starts at the process's current folder with a final separator.
  sys.ui.SetText(Control::FolderField, core::WithTrailingSeparator(sys.shell.CurrentFolder()));

  PlayStartupSound(session);

  sys.ui.SetTitle(session.texts(Text::WindowTitle, session.package.info.applicationName));
  sys.ui.ShowMainWindow();
  wizard::EnterWelcomePage(w);
  // The welcome page gets the longer first delay (1600 ms) before its own control takes the focus.
  StartFocusCountdown(w, kFirstFocusDelayMs);

  // Whatever the start-up check does (a download accepted opens its address), the wizard then
  // enters its loop.
  if ((session.package.info.packageFlags & package::package_flags::CheckVersionAtStart) != 0 &&
      w.operations != nullptr)
    w.operations->CheckForNewVersion(true, w.questions);
  // Cleared after the check so RunEventLoop always starts its loop.
  w.quitRequested = false;

  RunEventLoop(w);
}

}  // namespace

// The last exact match wins after lower-casing: "/UI=EN" counts, but "/ui= en" does not, although
// ParseCommandLine trims that value.
core::LanguageChoice LanguageOption(const std::vector<std::string>& arguments) {
  core::LanguageChoice choice = core::LanguageChoice::Auto;
  for (const std::string& argument : arguments) {
    const std::string lower = text::LowerUtf8(argument);
    if (lower == "/ui=fr") choice = core::LanguageChoice::French;
    if (lower == "/ui=en") choice = core::LanguageChoice::English;
  }
  return choice;
}

// Sets a first language from the display language and the command line alone; OpenSession chooses
// again once the package's own choice is known.
void ReadLanguageRequest(session::Session& session, core::LanguageChoice commandLine) {
  session.windowsIsFrench = core::IsFrenchLanguageId(session.sys.shell.DisplayLanguage());
  session.commandLineLanguage = commandLine;
  session.texts.language =
      core::ChooseLanguage(session.windowsIsFrench, core::LanguageChoice::Auto, session.commandLineLanguage);
}

package::ScanResult OpenSession(session::Session& session) {
  // The order matters: the header and the Windows language are logged first, and a package that
  // fails to read returns before any installation is searched for.
  platform::Platform& sys = session.sys;
  session.executablePath = sys.shell.ExecutablePath();
  LogHeader(session);
  ReadWindowsLanguage(session);
  session.bases = core::ComputeFolderBases(sys.shell);

  // The package first: its author's language choice names the installations found next.
  const package::ScanResult read = package::ScanPackage(session.package, sys.files, session.log, session.executablePath);
  if (read != package::ScanResult::Ok) return read;
  // The package's choice sits between the Windows language and the command line's; their weight is
  // decided inside ChooseLanguage.
  session.texts.language = core::ChooseLanguage(
      session.windowsIsFrench, package::InstallerLanguageOf(session.package.info), session.commandLineLanguage);
  session.log.AddLogLine("* Created on " + session.package.info.creationLabel + " the " +
                         core::FormatDate("%dd/%mm/%yyyy", session.package.info.creationDate));

  jaws::DiscoverInstallations(session.installations, sys.registry, sys.files, sys.shell, session.texts);
  // The chosen-folder entry goes after the discovered installations, so it is always the last
  // entry.
  session.installations.push_back(jaws::ChosenFolderEntry(session.texts));
  session.runningJawsVersion = jaws::DetectRunningJaws(session.installations, sys.processes, session.texts);
  LogInstallations(session);
  return read;
}

int Main(platform::Platform& platform, const OperationsFactory& makeOperations) {
  // An existing instance is woken up, and a failure to create the mutex also ends the run quietly;
  // both paths return 0.
  switch (platform.instance.CreateNamedMutex(kInstanceName)) {
    case platform::MutexResult::AlreadyExists:
      WakeOtherInstance(platform.instance);
      Shutdown(platform);
      return 0;
    case platform::MutexResult::Failed:
      Shutdown(platform);
      return 0;
    case platform::MutexResult::Created:
      break;
  }
  {
    // The block makes the locals die before Shutdown, in reverse order: operations, wizard,
    // session, then the mutex hold.
    const MutexHold hold(platform.instance);
    session::Session session(platform);
    ReadLanguageRequest(session, LanguageOption(platform.shell.Arguments()));
    wizard::Wizard w(session);
    // An empty factory selects the default WizardOperations; the wizard only borrows the pointer,
    // which lives until the end of the block.
    const std::unique_ptr<wizard::OperationsHooks> operations =
        makeOperations ? makeOperations(session) : std::make_unique<WizardOperations>(session);
    w.operations = operations.get();
    Run(w);
  }
  Shutdown(platform);
  return 0;
}

int Main(platform::Platform& platform, const std::vector<std::string>& arguments) {
  const CommandLine line = ParseCommandLine(arguments);
  // /? wins over /quiet and over any error; the usage language follows the display language unless
  // /ui asks for another.
  if (line.usage) {
    const core::Language language = core::ChooseLanguage(
        core::IsFrenchLanguageId(platform.shell.DisplayLanguage()), core::LanguageChoice::Auto, line.options.ui);
    const bool english = language == core::Language::English;
    platform.ui.ShowMessage(english ? quiet_texts::kUsageTitleEnglish : quiet_texts::kUsageTitle,
                            english ? quiet_texts::kUsageEnglish : quiet_texts::kUsage, MessageButtons::Ok);
    Shutdown(platform);
    return 0;
  }
  // Without /quiet, line.error is not looked at and the wizard runs.
  if (!line.quiet) return Main(platform);
  // RunQuiet receives the whole line, including any error, and its code is returned after
  // Shutdown.
  const int code = RunQuiet(platform, line);
  Shutdown(platform);
  return code;
}

}  // namespace velu::app
