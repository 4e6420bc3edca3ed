// The control of the planted-DLL test: a program that takes these DLLs the ordinary way, winmm,
// winhttp and comctl32 through its import table and the others by a plain LoadLibraryW, as
// VeLu.exe once did. Beside the planted copies and under the same loader settings it must load
// every one of them; otherwise the test could not see the fault it looks for.
//   planted_dll_control.exe NAME.dll...
#include <windows.h>

#include <commctrl.h>
#include <mmsystem.h>
#include <winhttp.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
  // Referenced so that the imports stay, never called: the planted copies export nothing.
  decltype(&::waveOutGetNumDevs) volatile winmm = &::waveOutGetNumDevs;
  decltype(&::WinHttpCloseHandle) volatile winhttp = &::WinHttpCloseHandle;
  decltype(&::InitCommonControlsEx) volatile comctl32 = &::InitCommonControlsEx;
  (void)winmm;
  (void)winhttp;
  (void)comctl32;
  for (int i = 1; i < argc; ++i) {
    const HMODULE module = ::LoadLibraryW(argv[i]);
    wchar_t path[MAX_PATH] = {};
    if (module != nullptr) ::GetModuleFileNameW(module, path, MAX_PATH);
    std::printf("%ls: %ls\n", argv[i], module != nullptr ? path : L"not loaded");
  }
  return 0;
}
