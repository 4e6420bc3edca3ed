// Start-up of the installer: one instance only, the package read from our own executable, and an
// orderly end on every path.
#include "app/main.h"

#include <string>

#include "core/log.h"
#include "package/package.h"

#if __has_include("package/package_reader.h")
#include "package/package_reader.h"
#define VELU_HAS_PACKAGE_READER 1
#endif

namespace velu::app {
namespace {

constexpr const char* kInstanceName = "VeLu";

void Shutdown(platform::Platform& platform) {
  platform.sound.Shutdown();
  platform.ui.Shutdown();
}

// Brings the running instance's window to the user's attention.
void WakeOtherInstance(platform::Instance& instance) {
  const std::uintptr_t window = instance.FindTopLevelWindow(kInstanceName);
  if (window == 0) return;
  instance.ShowTopLevelWindow(window, platform::WindowShow::Hide);
  instance.ShowTopLevelWindow(window, platform::WindowShow::Minimize);
  instance.ShowTopLevelWindow(window, platform::WindowShow::Restore);
}

bool ReadPackage(platform::Platform& platform, package::Package& pack, const std::string& exe) {
#ifdef VELU_HAS_PACKAGE_READER
  core::Log log(platform.ui);
  return package::ScanPackage(pack, platform.files, platform.ui, log, exe) ==
         package::ScanResult::Ok;
#else
  pack.executablePath = exe;
  return false;
#endif
}

}  // namespace

int Main(platform::Platform& platform) {
  switch (platform.instance.CreateNamedMutex(kInstanceName)) {
    case platform::MutexResult::AlreadyExists:
      WakeOtherInstance(platform.instance);
      Shutdown(platform);
      return 0;
    case platform::MutexResult::Failed:
      Shutdown(platform);
      return 0;
    case platform::MutexResult::Created:
      break;
  }
  package::Package pack;
  const std::string exe = platform.shell.ExecutablePath();
  if (!ReadPackage(platform, pack, exe)) {
    platform.ui.ShowMessage("Erreur", "Les données du fichier d'installation sont érronées !",
                            platform::MessageButtons::Ok);
  }
  platform.instance.ReleaseMutex();
  Shutdown(platform);
  return 0;
}

}  // namespace velu::app
