// The Windows backend in one object: owns one of each facility and hands them out together.
#pragma once

#include "platform/platform.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_instance.h"
#include "platform/win32/win32_misc.h"
#include "platform/win32/win32_processes.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_shell.h"
#include "platform/win32/win32_ui.h"

namespace velu::win32 {

class Win32Platform {
 public:
  // The waits of processes, downloads and the clock keep the window alive once there is one.
  Win32Platform() {
    processes_.SetWaiter(ui_);
    network_.SetWaiter(ui_);
    clock_.SetWaiter(ui_);
  }
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  platform::Platform Get() {
    return platform::Platform{files_,   registry_, shell_, processes_, instance_,
                              network_, sound_,    clock_, crypto_,    ui_};
  }

 private:
  Win32FileSystem files_;
  Win32Registry registry_;
  Win32Shell shell_;
  Win32Processes processes_;
  Win32Instance instance_;
  Win32Network network_;
  Win32Sound sound_;
  Win32Clock clock_;
  Win32Crypto crypto_;
  Win32Ui ui_;
};

}  // namespace velu::win32
