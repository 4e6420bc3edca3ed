// The stand-in for a DLL a web page dropped beside a downloaded Setup.exe: when any process loads
// it, it leaves "<its file name in lower case>.loaded" beside itself. It exports nothing, so it
// fits under any DLL name.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  wchar_t path[MAX_PATH + 8] = {};
  const DWORD length = ::GetModuleFileNameW(self, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return TRUE;
  // The loader names the module as it was asked for ("WINMM.dll"): one spelling for the test.
  for (DWORD i = length; i > 0 && path[i - 1] != L'\\'; --i) {
    wchar_t& c = path[i - 1];
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  ::lstrcatW(path, L".loaded");
  const HANDLE marker = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (marker != INVALID_HANDLE_VALUE) ::CloseHandle(marker);
  return TRUE;
}
