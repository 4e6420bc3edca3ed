/*
 * Decides at the end of a run whether the running JAWS is left alone, only told about the changes,
 * or restarted, and carries out the restart. FinishWithJaws chooses by the restart choice, the
 * entry's running flag and its major version. RestartJaws wraps the private Restart between
 * section and result progress lines. Restart checks that both programs exist, ends JAWS through
 * RunKill, and then starts Jfw.Exe.
 */
#include "jaws/restart.h"

#include <string>

#include "core/text.h"
#include "platform/platform.h"

namespace velu::jaws {

using core::Text;

JawsFinish FinishWithJaws(const JawsInstallation& selected, RestartChoice restart, core::Questions& questions,
                          JawsEnvironment& env, std::uint32_t killTimeoutMs) {
  // Never returns before any progress line is written, so the log shows nothing for it.
  if (restart == RestartChoice::Never) return JawsFinish::Left;
  const core::Texts& t = env.log.texts;
  env.log.AddProgressLine("");
  if (!selected.running) {
    env.log.AddProgressLine(selected.versionKey.empty()
                                ? std::string(t(Text::ProgressChangesAtNextStartNoVersion))
                                : t(Text::ProgressChangesAtNextStart, selected.versionKey));
    return JawsFinish::Left;
  }
  // Only major version 7 and later may be restarted. A running version 6, for example, skips this
  // block and only gets the information box below.
  if (selected.majorVersion >= 7) {
    if (restart == RestartChoice::Always ||
        questions.Ask(std::string(t(Text::TitleInfo)), t(Text::RestartQuestion, selected.versionKey))) {
      return RestartJaws(selected, env, killTimeoutMs) ? JawsFinish::Restarted : JawsFinish::RestartFailed;
    }
    env.log.AddProgressLine(t(Text::ProgressRestartDeclined));
    return JawsFinish::Left;
  }
  questions.Tell(std::string(t(Text::TitleInfo)), std::string(t(Text::ChangesAtNextStartBox)));
  return JawsFinish::Left;
}

namespace {

// Ends the running JAWS; whatever happens, the restart goes on.
void RunKill(const std::string& kill, JawsEnvironment& env, std::uint32_t timeoutMs) {
  std::unique_ptr<platform::Process> process =
      env.processes.Start(kill, "", std::string(text::FolderPart(kill)), false);
  // Id 0 is logged when the kill program could not be started at all.
  env.log.AddLogLine(" IdKill = " + text::Dec(process ? process->Id() : 0));
  if (!process) return;
  // A timeout is only logged and is not a failure: Restart goes on to start Jfw.Exe anyway.
  if (process->Wait(timeoutMs) == platform::WaitResult::Ended) {
    env.log.AddLogLine(" JAWS is killed : " + text::Dec(process->ExitCode()));
  } else {
    env.log.AddLogLine("! Error, Jaws may be not killed : " + text::Dec(process->ExitCode()));
  }
}

bool Restart(const JawsInstallation& selected, JawsEnvironment& env, std::uint32_t killTimeoutMs) {
  // The folders are joined directly to the program names, so runtimePath and installPath must end
  // with a separator for these paths to be right.
  const std::string kill = selected.runtimePath + "JfwKill.Exe";
  const std::string run = selected.installPath + "Jfw.Exe";
  env.log.AddLogLine("JawsKill = " + kill);
  env.log.AddLogLine("JawsRun = " + run);
  env.log.AddProgressLine(env.log.texts(core::Text::ProgressRestartItem));
  // Both programs must exist with at least one byte before anything is ended, so JAWS is never
  // killed without a program left to start it again.
  if (!ProgramExists(env.files, kill, 1) || !ProgramExists(env.files, run, 1)) {
    env.log.AddLogLine(" Error, no found exe ");
    return false;
  }
  RunKill(kill, env, killTimeoutMs);
  const std::unique_ptr<platform::Process> started =
      env.processes.Start(run, "", std::string(text::FolderPart(run)), false);
  if (!started) {
    env.log.AddLogLine("! Error, Jaws mau be not launched");
    return false;
  }
  env.log.AddLogLine(" Launch Jaws !");
  return true;
}

}  // namespace

bool RestartJaws(const JawsInstallation& selected, JawsEnvironment& env, std::uint32_t killTimeoutMs) {
  env.log.AddProgressLine(env.log.texts(core::Text::ProgressRestartSection));
  env.log.AddLogLine("* ReStart JAWS");
  const bool ok = Restart(selected, env, killTimeoutMs);
  env.log.AddProgressLine(env.log.texts(ok ? core::Text::ProgressRestartDone : core::Text::ProgressRestartFailed));
  return ok;
}

}  // namespace velu::jaws
