// What the wizard's buttons start: the operations on the session, as the wizard asks for them.
#pragma once

#include "session/session.h"
#include "wizard/wizard.h"

namespace velu::app {

class WizardOperations final : public wizard::OperationsHooks {
 public:
  explicit WizardOperations(session::Session& session) : session_(session) {}
  session::Outcome RunOperations(const session::Choices& choices, core::Questions& questions) override;
  bool CheckForNewVersion(bool automatic, core::Questions& questions) override;

 private:
  session::Session& session_;
};

}  // namespace velu::app
