/*
 * Forwards the wizard's two button hooks to the free functions of the same names, passing the
 * installer held by reference.
 */
#include "operations/hooks.h"

#include "operations/runner.h"
#include "operations/version_check.h"

namespace velu::operations {

void Operations::RunOperations() { operations::RunOperations(installer_); }

void Operations::CheckForNewVersion(bool automatic) {
  operations::CheckForNewVersion(installer_, automatic);
}

}  // namespace velu::operations
