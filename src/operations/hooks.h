// What the wizard's buttons start, as the wizard asks for it.
#pragma once

#include "wizard/installer.h"

namespace velu::operations {

class Operations final : public wizard::OperationsHooks {
 public:
  explicit Operations(wizard::Installer& installer) : installer_(installer) {}
  void RunOperations() override;
  void CheckForNewVersion(bool automatic) override;

 private:
  wizard::Installer& installer_;
};

}  // namespace velu::operations
