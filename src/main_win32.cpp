// The entry point of VeLu.exe: hardens the DLL search, builds the Windows backend and runs the
// program on it. DPI awareness comes from the manifest.
//
// Setup.exe is often started from a downloads folder, where a web page may have dropped a DLL.
// Three things keep such a file out of the process:
// - The import table names only DLLs that Windows always takes from its system folder (kernel32,
//   user32, advapi32, shell32, ...; scripts/check-imports.sh refuses any other). The loader
//   resolves imports before this file's first line runs, so nothing done here could protect an
//   import of winmm.dll or winhttp.dll: the loader would have looked beside the program first.
// - Every other DLL is loaded at run time from System32 only (SystemDll, win32_system_dll.h).
// - RestrictDllSearchToSystem below confines the loads made later on our behalf (by Windows'
//   own DLLs, by the shell) to System32 as well.
#include "app/main.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_system_dll.h"

#include <objbase.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  velu::win32::RestrictDllSearchToSystem();
  // The shell's default action and the folder chooser want COM on this thread.
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  int code = 0;
  {
    velu::win32::Win32Platform backend;
    velu::platform::Platform platform = backend.Get();
    // The exit code is the process's: deployment tools read it.
    code = velu::app::Main(platform, platform.shell.Arguments());
  }
  if (SUCCEEDED(com)) ::CoUninitialize();
  return code;
}
