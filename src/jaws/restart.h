// The end of a run: offer to restart the running JAWS so that it reloads the scripts.
#pragma once

#include <cstdint>

#include "jaws/installation.h"
#include "jaws/programs.h"

namespace velu::jaws {

// `restartChecked`: the restart check box of the action page. False only when a restart was
// tried and failed.
bool FinishWithJaws(const JawsInstallation& selected, bool restartChecked, JawsEnvironment& env,
                    std::uint32_t killTimeoutMs = kDefaultWaitMs);
// Ends the JAWS of `selected` with JfwKill.Exe and starts Jfw.Exe again.
bool RestartJaws(const JawsInstallation& selected, JawsEnvironment& env,
                 std::uint32_t killTimeoutMs = kDefaultWaitMs);

}  // namespace velu::jaws
