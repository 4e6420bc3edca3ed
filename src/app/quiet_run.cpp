/*
 * Carries out a "/quiet" command line with no window. RunQuiet logs the command line, refuses a
 * bad line, takes the single-instance mutex, stops while JScript.exe runs, opens the session and
 * tries the password. It then asks PlanQuietRun for one Choices per target and runs the operations
 * for each in turn. A copy of the Platform with QuietUi in place of its ui turns every log line,
 * progress line and message box into a line of QuietUi::lines. LogFile rewrites those lines whole
 * to the "/log" file at the start, after each run and at the end. The exit code starts at Done and
 * is raised to OperationFailed when any run fails.
 */
#include "app/quiet_run.h"

#include <algorithm>
#include <set>

#include "app/main.h"
#include "app/quiet_texts.h"
#include "core/fatal.h"
#include "core/macros.h"
#include "core/questions.h"
#include "core/text.h"
#include "jaws/processes.h"
#include "merge/aliases.h"
#include "operations/runner.h"
#include "package/language_files.h"
#include "package/password.h"
#include "session/preselection.h"
#include "session/sensitive_scan.h"

namespace velu::app {

namespace texts = quiet_texts;
using jaws::InstallationKind;
using jaws::JawsInstallation;
using session::Action;

// The base class keeps its own record first; only the log and progress lists reach the file, and
// other controls' texts stop here.
void QuietUi::AppendLine(platform::Control control, const std::string& text) {
  LinesUi::AppendLine(control, text);
  if (control != platform::Control::LogList && control != platform::Control::ProgressList) return;
  // A text of several lines (the scan's report) becomes lines of the file, each ended by CR LF.
  std::size_t start = 0;
  // Splits on '\n'; substr with npos takes the rest. Example: "a\nb" gives "a" and "b". A text
  // ending in '\n' gives a last empty line, and an empty text gives one empty line.
  for (std::size_t end = text.find('\n');; start = end + 1, end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) break;
  }
}

// The box's first line becomes "! title : text" through texts::Message, and each later line is
// indented by two spaces. Example: title "T", text "x\ny" gives "! T : x" and "  y".
platform::MessageAnswer QuietUi::ShowMessage(const std::string& title, const std::string& text,
                                             platform::MessageButtons buttons) {
  LinesUi::ShowMessage(title, text, buttons);
  std::size_t start = 0;
  for (std::size_t end = text.find('\n');; start = end + 1, end = text.find('\n', start)) {
    const std::string_view part = std::string_view(text).substr(start, end == std::string::npos ? end : end - start);
    lines.push_back(start == 0 ? texts::Message(title, part) : "  " + std::string(part));
    if (end == std::string::npos) break;
  }
  // Nobody is there to answer: a question gets « Non », which changes nothing.
  return buttons == platform::MessageButtons::Ok ? platform::MessageAnswer::Ok : platform::MessageAnswer::No;
}

namespace {

// The entries of the installation list a run without a window may install into.
std::vector<int> Candidates(const session::Session& session, bool shared) {
  std::vector<int> out;
  for (std::size_t i = 0; i < session.installations.size(); ++i) {
    const InstallationKind kind = session.installations[i].kind;
    if (kind == (shared ? InstallationKind::SharedSettings : InstallationKind::UserSettings))
      out.push_back(static_cast<int>(i));
  }
  return out;
}

// The listed version matches either the entry's major version written in decimal (2024) or its
// lowercased versionKey. The option's text is compared as given.
bool NamesVersion(const JawsInstallation& entry, const std::string& version) {
  return text::Dec(entry.majorVersion) == version || text::LowerUtf8(entry.versionKey) == version;
}

// Matches case-insensitively, first the whole name, then, if it starts with "jaws ", the name
// without those five characters. Example: "JAWS 2024" finds a group named "jaws 2024" or "2024".
// Returns the first matching index, or -1.
int FindGroup(const package::Package& package, const std::string& wanted) {
  const std::string lower = text::LowerUtf8(wanted);
  for (const std::string_view name : {std::string_view(lower), text::StartsWith(lower, "jaws ")
                                                                   ? std::string_view(lower).substr(5)
                                                                   : std::string_view()}) {
    // Without the "jaws " prefix the second candidate is empty and is skipped.
    if (name.empty()) continue;
    for (std::size_t i = 0; i < package.groups.size(); ++i) {
      if (text::LowerUtf8(package.groups[i].name) == name) return static_cast<int>(i);
    }
  }
  return -1;
}

// The package's group names joined by ", " for the GroupMissing message; a package with no groups
// gives an empty string.
std::string GroupNames(const package::Package& package) {
  std::string names;
  for (const package::ScriptGroup& group : package.groups) names += (names.empty() ? "" : ", ") + group.name;
  return names;
}

// The installations the options name, in order, or why none can be chosen.
std::string ChooseInstallations(const session::Session& session, const QuietOptions& options, std::vector<int>& out) {
  const std::vector<int> candidates = Candidates(session, options.shared);
  if (candidates.empty()) {
    if (options.shared) return texts::kNoSharedSettings;
    // JAWS is there, but this account has no settings of its own: a deployment tool's account.
    return Candidates(session, true).empty() ? texts::kNoJaws : texts::kNoUserSettings;
  }
  // Maps a candidate index back to its entry in the session's installation list.
  const auto entry = [&session](int i) -> const JawsInstallation& {
    return session.installations[static_cast<std::size_t>(i)];
  };
  switch (options.jaws) {
    case JawsSelection::Preselected: {
      // The wizard's rule: the JAWS that runs, else the newest.
      int chosen = candidates.front();
      for (const int i : candidates) {
        if (entry(i).running) chosen = i;
      }
      out.push_back(chosen);
      break;
    }
    case JawsSelection::All:
      out = candidates;
      break;
    case JawsSelection::Running:
      for (const int i : candidates) {
        if (entry(i).running) out.push_back(i);
      }
      if (out.empty()) return texts::kNoneRunning;
      break;
    // Each listed version must match at least one candidate, or the whole choice is refused.
    // Matches keep the order of the list, and an entry named twice is added once. Example:
    // /jaws=2024,2023 with both installed gives the 2024 entry, then the 2023 one.
    case JawsSelection::Listed:
      for (const std::string& version : options.versions) {
        bool found = false;
        for (const int i : candidates) {
          if (!NamesVersion(entry(i), version)) continue;
          found = true;
          if (std::find(out.begin(), out.end(), i) == out.end()) out.push_back(i);
        }
        if (!found) return texts::VersionNotInstalled(version, options.shared);
      }
      break;
  }
  return {};
}

}  // namespace

// The checks run in a fixed order: action, unused options, folder, aliases, group, then
// installations and language. The first failure returns with runs empty and error set.
QuietPlan PlanQuietRun(const session::Session& session, const QuietOptions& options) {
  QuietPlan plan;
  const package::Package& package = session.package;
  const Action action = options.action.value_or(session::kPreselectedAction);
  const std::vector<session::ActionRow> offered = session::OfferedActions(package);
  if (std::none_of(offered.begin(), offered.end(), [action](const session::ActionRow& r) { return r.action == action; })) {
    plan.error = texts::ActionNotOffered(options.actionValue);
    return plan;
  }
  // An option the action would not use is a mistake in the command line, not a wish to ignore.
  const bool copy = action == Action::CopyToFolder;
  // With copy, all five options are refused. With /folder and another action, only jaws, lang and
  // shared are refused, since aliases and restart still apply. Example: /action=install /folder=X
  // /aliases=a passes, while /folder=X /shared is refused "avec /folder".
  if (copy || options.folder) {
    for (const char* name : {"jaws", "lang", "shared", "aliases", "restart"}) {
      const bool unused = copy || (std::string_view(name) != "aliases" && std::string_view(name) != "restart");
      if (unused && options.Given(name)) {
        plan.error = texts::UnusedOption(name, copy ? texts::kForCopy : texts::kWithFolder);
        return plan;
      }
    }
  }
  if (copy && !options.folder) {
    plan.error = texts::kFolderNeeded;
    return plan;
  }
  // Every alias is checked before any installation is looked at, so a bad alias is refused even
  // where no JAWS is installed.
  if (options.aliases) {
    for (const std::string& alias : merge::AliasList(*options.aliases)) {
      if (merge::AliasForbiddenCharacter(alias)) {
        plan.error = texts::AliasRefused(alias);
        return plan;
      }
    }
  }
  int group = -1;
  if (options.group) {
    group = FindGroup(package, *options.group);
    if (group < 0) {
      plan.error = texts::GroupMissing(*options.group, GroupNames(package));
      return plan;
    }
  }

  std::vector<session::Target> targets;
  std::vector<std::string> versions;  // the JAWS version each target's group is preselected for
  if (options.folder) {
    // The chosen-folder entry, last of the list.
    targets.push_back({static_cast<int>(session.installations.size()) - 1, "", *options.folder});
    versions.push_back(session.runningJawsVersion);
  } else {
    std::vector<int> chosen;
    if (std::string why = ChooseInstallations(session, options, chosen); !why.empty()) {
      plan.error = why;
      return plan;
    }
    for (const int i : chosen) {
      const JawsInstallation& entry = session.installations[static_cast<std::size_t>(i)];
      // Starts from the preselected language folder; /lang replaces it only where that entry has
      // the folder. One entry without it refuses the whole plan.
      session::Target target{i, session::PreselectedLanguage(entry), ""};
      if (options.language) {
        const std::vector<std::string> codes = session::LanguageCodes(entry);
        if (std::find(codes.begin(), codes.end(), *options.language) == codes.end()) {
          plan.error = texts::LanguageMissing(*options.language, entry.name);
          return plan;
        }
        target.language = *options.language;
      }
      targets.push_back(target);
      versions.push_back(text::Dec(entry.majorVersion));
    }
  }

  for (std::size_t k = 0; k < targets.size(); ++k) {
    session::Choices choices;
    choices.action = action;
    choices.target = targets[k];
    // Without /group each target's group is preselected for its own version, so two JAWS versions
    // may get different groups.
    choices.group = group >= 0 ? group : session::PreselectedGroup(package, versions[k]);
    choices.files = session::PreselectedFiles(session, action, choices.target, choices.group);
    if (options.allFiles) {
      for (session::FileChoice& file : choices.files) file.ticked = true;
    }
    choices.aliases = options.aliases ? *options.aliases : session::PreselectedAliases(package, choices.group);
    // What the wizard would ask is done: nobody is there to answer.
    choices.restart = options.restart.value_or(session::PreselectedRestart(package) == jaws::RestartChoice::Never
                                                   ? jaws::RestartChoice::Never
                                                   : jaws::RestartChoice::Always);
    plan.runs.push_back(std::move(choices));
  }
  return plan;
}

namespace {

// The log file of "/log": the lines so far, UTF-8 with its mark (so that Notepad reads the
// accents), CR LF. Without "/log" nothing is written anywhere.
class LogFile {
 public:
  // A relative path is resolved once, against the current folder at construction. An empty path
  // leaves path_ empty, so nothing is ever written.
  LogFile(platform::Platform& sys, const QuietUi& ui, const std::string& path) : sys_(sys), ui_(ui) {
    if (path.empty()) return;
    path_ = core::IsAbsolutePath(path) ? path : core::WithTrailingSeparator(sys.shell.CurrentFolder()) + path;
  }
  // Rewrites the whole file each time, with the UTF-8 mark and every line so far. The file
  // therefore holds everything up to the last write even if a later step never returns. Returns
  // true when there is no log.
  bool Write() {
    if (path_.empty()) return true;
    std::string bytes(text::kUtf8Bom);
    for (const std::string& line : ui_.lines) bytes += line + "\r\n";
    return sys_.files.WriteAll(path_, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }

 private:
  platform::Platform& sys_;
  const QuietUi& ui_;
  std::string path_;
};

// The files of the run that the package's password would have added, for the log.
std::vector<std::string> ProtectedLeftOut(const session::Session& session, const session::Choices& choices) {
  const package::Package& package = session.package;
  if (package.unlocked) return {};
  const package::FileTarget target = session::FileTargetOf(session, choices.action, choices.target);
  const std::vector<int> without = package::FilesForTarget(package.files, choices.group, target, false);
  std::vector<std::string> names;
  for (const int i : package::FilesForTarget(package.files, choices.group, target, true)) {
    const package::FileEntry& file = package.files[static_cast<std::size_t>(i)];
    if (std::find(without.begin(), without.end(), i) != without.end()) continue;
    if (choices.action == Action::RemoveAssociation && !file.Has(package::file_flags::AssociateDefaultJss)) continue;
    names.push_back(file.name);
  }
  return names;
}

// Gives "name, language : folder", with the language part left out when empty.
std::string Where(const session::Session& session, const session::Choices& choices) {
  const JawsInstallation target = session::TargetInstallation(session, choices);
  std::string where = target.name;
  if (!target.language.empty()) where += ", " + target.language;
  return where + " : " + target.destinationFolder;
}

}  // namespace

int RunQuiet(platform::Platform& platform, const CommandLine& line) {
  QuietUi ui;
  // Every service is the caller's except ui, which is QuietUi, so nothing is shown.
  platform::Platform sys{platform.files,   platform.registry, platform.shell, platform.processes, platform.instance,
                         platform.network, platform.sound,    platform.clock, platform.crypto,    ui};
  LogFile log(sys, ui, line.logFile);
  // Adds the exit-code line, rewrites the log and returns the code. A failed write is ignored
  // here, since the first write already succeeded.
  const auto end = [&ui, &log](int code) {
    ui.lines.push_back(texts::Finished(code));
    log.Write();
    return code;
  };

  // The command line is the log's first line, so even a refused line is on record.
  ui.lines.push_back(texts::kCommandLine + line.shown);
  // A log file that cannot be written leaves nothing to say why the run did not take place.
  if (!log.Write()) return exit_codes::BadCommandLine;
  if (!line.error.empty()) {
    ui.lines.push_back(texts::kRefused + line.error);
    return end(exit_codes::BadCommandLine);
  }

  // An existing copy and a mutex that cannot be made both end as Busy.
  switch (sys.instance.CreateNamedMutex(kInstanceName)) {
    case platform::MutexResult::AlreadyExists:
      ui.lines.push_back(texts::kOtherCopy);
      return end(exit_codes::Busy);
    case platform::MutexResult::Failed:
      ui.lines.push_back(texts::kNoLock);
      return end(exit_codes::Busy);
    case platform::MutexResult::Created:
      break;
  }
  // From here every return, those through end included, releases the mutex when hold goes out of
  // scope.
  const MutexHold hold(sys.instance);
  if (jaws::FindProcess(sys.processes, "JScript.exe") != 0) {
    ui.lines.push_back(texts::kScriptManager);
    return end(exit_codes::Busy);
  }

  // ReadLanguageRequest must come before OpenSession, which settles the language from the package.
  session::Session session(sys);
  // The operations' progress lines in the log follow the wizard's language rule and /ui=.
  ReadLanguageRequest(session, line.options.ui);
  switch (OpenSession(session)) {
    case package::ScanResult::Ok:
      break;
    case package::ScanResult::OutOfMemory:
      ui.lines.push_back(texts::kNoMemory);
      return end(exit_codes::BadPackage);
    case package::ScanResult::Invalid:
      ui.lines.push_back(texts::kBadPackage);
      return end(exit_codes::BadPackage);
  }
  const QuietOptions& options = line.options;
  // A wrong password does not stop the run: it is logged, the package stays locked and each run
  // lists the protected files it leaves out.
  if (options.password) {
    if (package::PasswordMatches(sys.crypto, session.package.info.passwordHash, *options.password)) {
      session.package.unlocked = true;
    } else {
      session.log.AddProgressLine(texts::kWrongPassword);
    }
  }
  // The plan is made only after the mutex and the package read, so a bad option can still end as
  // Busy or BadPackage first.
  const QuietPlan plan = PlanQuietRun(session, options);
  if (!plan.error.empty()) {
    ui.lines.push_back(texts::kRefused + plan.error);
    return end(exit_codes::BadCommandLine);
  }

  core::UiQuestions questions(ui);  // the « Attention » warning becomes a line of the log
  int code = exit_codes::Done;
  for (std::size_t k = 0; k < plan.runs.size(); ++k) {
    const session::Choices& choices = plan.runs[k];
    core::Log& lines = session.log;
    // An empty line separates the runs, and each run is headed "***** k/n : where".
    lines.AddProgressLine("");
    lines.AddProgressLine(texts::Part(k + 1, plan.runs.size(), Where(session, choices)));
    const session::ActionRow* action = session::ActionRowOf(choices.action);
    // An action with no ActionRow leaves its name empty.
    lines.AddProgressLine(texts::PartAction(action != nullptr ? session.texts(action->text) : std::string_view(),
                                            package::GroupName(session.package, choices.group)));
    for (const std::string& name : ProtectedLeftOut(session, choices)) lines.AddProgressLine(texts::ProtectedLeftOut(name));
    // The scan's warnings go through questions, which turns them into log lines, before the
    // operations run.
    session::ScanSensitiveFunctions(session, choices, questions);
    const session::Outcome outcome = operations::RunOperations(session, choices, questions);
    // The failure box becomes log lines through QuietUi. The loop goes on to the next target, so
    // one failure does not stop the others.
    if (!outcome.Succeeded()) {
      ui.ShowMessage(std::string(session.texts(core::Text::TitleError)), session::FailureText(session.texts, outcome),
                     platform::MessageButtons::Ok);
      code = std::max(code, exit_codes::OperationFailed);
    }
    // The log is rewritten after each run, so a later stop keeps the finished runs.
    log.Write();
  }
  return end(code);
}

}  // namespace velu::app
