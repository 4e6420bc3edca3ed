/*
 * Forwards the wizard's operation hooks to the operations module, with the held session as the
 * first argument; CheckForNewVersion passes the questions before the automatic flag.
 */
#include "app/wizard_operations.h"

#include "operations/runner.h"
#include "operations/version_check.h"

namespace velu::app {

session::Outcome WizardOperations::RunOperations(const session::Choices& choices, core::Questions& questions) {
  return operations::RunOperations(session_, choices, questions);
}

bool WizardOperations::CheckForNewVersion(bool automatic, core::Questions& questions) {
  return operations::CheckForNewVersion(session_, questions, automatic);
}

}  // namespace velu::app
