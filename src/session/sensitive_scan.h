// The warning about merge files that extend a function sensitive to security, for the files the
// choices write: the wizard gives it as the progress page opens, a run without a window in its
// log.
#pragma once

#include "core/questions.h"
#include "session/choices.h"
#include "session/session.h"

namespace velu::session {

// Lists, in the progress list, the ticked merge files of the chosen group that extend
// KeyPressedEvent (merge::ScanSensitiveFunctions), and warns once through `questions`.
void ScanSensitiveFunctions(Session& session, const Choices& choices, core::Questions& questions);

}  // namespace velu::session
