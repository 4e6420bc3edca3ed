// Shared pieces of the Wine tests of the start-up and the JAWS environment: the real Windows
// backend with a user interface that only records lines and messages, and a clock that records
// the pauses asked of it instead of sleeping.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/lines_ui.h"
#include "platform/platform.h"
#include "platform/win32/win32_platform.h"

namespace velu::wine_test {

using LinesUi = core::LinesUi;

class RecordingClock final : public platform::Clock {
 public:
  std::vector<std::uint32_t> sleeps;
  std::int64_t LocalNow() override { return real_.LocalNow(); }
  std::uint64_t MonotonicMs() override { return real_.MonotonicMs(); }
  void Sleep(std::uint32_t milliseconds) override { sleeps.push_back(milliseconds); }

 private:
  win32::Win32Clock real_;
};

// The real backend, with the recording user interface and clock in place of the real ones.
struct WineSystem {
  win32::Win32Platform backend;
  LinesUi ui;
  RecordingClock clock;
  platform::Platform Get() {
    platform::Platform real = backend.Get();
    return {real.files, real.registry, real.shell,  real.processes, real.instance,
            real.network, real.sound,  clock,       real.crypto,    ui};
  }
};

}  // namespace velu::wine_test
