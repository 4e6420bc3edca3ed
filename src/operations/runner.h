// The chosen action carried out as a chain of steps, from the choices and for the session: what
// the action button of the wizard starts, and a run without a window for each version.
#pragma once

#include <vector>

#include "core/questions.h"
#include "jaws/compile.h"
#include "jaws/restart.h"
#include "merge/aliases.h"
#include "merge/default_jss.h"
#include "session/choices.h"
#include "session/outcome.h"
#include "session/session.h"

namespace velu::operations {

// Runs the action of `choices` once: a failed step ends its chain, what succeeded stays done.
// Every step writes its lines to the session's log as it goes, the last progress line says how
// the run ended. `questions` is asked whether to restart JAWS (as the choices' restart says).
session::Outcome RunOperations(session::Session& session, const session::Choices& choices,
                               core::Questions& questions);

// The jobs the lower layers take, filled from the choices (their files in order, the target, the
// aliases).
std::vector<jaws::CompileRow> CompileRows(session::Session& session, const session::Choices& choices);
merge::DefaultJssJob DefaultJssJobFor(session::Session& session, const session::Choices& choices);
merge::AliasJob AliasJobFor(session::Session& session, const session::Choices& choices);

// The steps after the installation, each true on success.
bool UpdateDefaultJss(session::Session& session, const session::Choices& choices, bool removeOnly);
bool CompileScripts(session::Session& session, const session::Choices& choices, bool removing);
bool UpdateAliases(session::Session& session, const session::Choices& choices, bool removeOnly);
jaws::JawsFinish FinishWithJaws(session::Session& session, const session::Choices& choices,
                                core::Questions& questions);

}  // namespace velu::operations
