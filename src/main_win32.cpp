// The entry point of VeLu.exe: hardens the DLL search, builds the Windows backend and runs the
// program on it. DPI awareness comes from the manifest.
#include "app/main.h"
#include "platform/win32/win32_platform.h"

#include <objbase.h>

namespace {

// Loads libraries from System32 only, so that a DLL dropped beside a downloaded installer is
// never picked up. Looked up at run time: Windows 7 has it only with an update.
void HardenDllSearch() {
  HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  if (kernel == nullptr) return;
  using SetDirectories = BOOL(WINAPI*)(DWORD);
  const FARPROC address = ::GetProcAddress(kernel, "SetDefaultDllDirectories");
  if (address == nullptr) return;
  // Through the generic function type, which converts to any other without a warning.
  const auto setDirectories =
      reinterpret_cast<SetDirectories>(reinterpret_cast<void (*)()>(address));
  setDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  HardenDllSearch();
  // The shell's default action and the folder chooser want COM on this thread.
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  int code = 0;
  {
    velu::win32::Win32Platform backend;
    velu::platform::Platform platform = backend.Get();
    code = velu::app::Main(platform);
  }
  if (SUCCEEDED(com)) ::CoUninitialize();
  return code;
}
