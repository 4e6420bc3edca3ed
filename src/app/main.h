#pragma once

#include <functional>
#include <memory>

#include "platform/platform.h"
#include "wizard/installer.h"

namespace velu::app {

// Makes the operations that the action and version check buttons call, for the installer of the
// run; without it those buttons do nothing.
using OperationsFactory =
    std::function<std::unique_ptr<wizard::OperationsHooks>(wizard::Installer& installer)>;

int Main(platform::Platform& platform, const OperationsFactory& makeOperations = {});

}  // namespace velu::app
