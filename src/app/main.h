#pragma once

#include "platform/platform.h"

namespace velu::app { int Main(platform::Platform& platform); }
