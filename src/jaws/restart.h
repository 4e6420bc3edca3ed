// The end of a run: offer to restart the running JAWS so that it reloads the scripts.
#pragma once

#include <cstdint>

#include "core/questions.h"
#include "jaws/installation.h"
#include "jaws/programs.h"

namespace velu::jaws {

// What the end of a run does about JAWS: nothing; ask whether to restart it when it runs (the
// wizard's check box « Redémarer Jaws en fin d'opération »); or restart it without asking.
enum class RestartChoice { Never, AskIfRunning, Always };

// What the end of a run did.
enum class JawsFinish {
  Left,           // JAWS was not restarted (not running, not wanted, declined, too old to offer)
  Restarted,      // JfwKill.Exe then Jfw.Exe were run
  RestartFailed,  // a restart was tried and failed
};

// The end of a run for `selected`: a JAWS that is not running is told to take the changes at its
// next start; a running one from version 7 on is restarted (after `questions` says yes, for
// AskIfRunning); an older one is only told.
JawsFinish FinishWithJaws(const JawsInstallation& selected, RestartChoice restart, core::Questions& questions,
                          JawsEnvironment& env, std::uint32_t killTimeoutMs = kDefaultWaitMs);
// Ends the JAWS of `selected` with JfwKill.Exe and starts Jfw.Exe again.
bool RestartJaws(const JawsInstallation& selected, JawsEnvironment& env,
                 std::uint32_t killTimeoutMs = kDefaultWaitMs);

}  // namespace velu::jaws
