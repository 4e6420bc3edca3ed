// VeLu_Child.exe MODE [ARG]: what the process and single-instance tests start.
//   exit N        ends with exit code N
//   sleep MS      sleeps, then ends with 0
//   cmdline FILE  writes its command line (UTF-8) into FILE
//   cwd FILE      writes its current folder (UTF-8) into FILE
//   show FILE     writes the show command it was given and whether one was given ("0 1")
//   mutex NAME    tries to create the named mutex: 10 created, 11 already exists, 12 failed
//   busy TITLE    shows a window with that title, then sleeps 60 s without serving it
#include <cwchar>
#include <string>

#include "platform/win32/win32_base.h"
#include "platform/win32/win32_instance.h"

namespace {

bool WriteText(const wchar_t* path, const std::string& text) {
  velu::win32::UniqueHandle file(::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                               FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  return file && ::WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written,
                             nullptr) &&
         written == text.size();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 100;
  const std::wstring mode = argv[1];
  if (mode == L"exit") return static_cast<int>(std::wcstol(argv[2], nullptr, 10));
  if (mode == L"sleep") {
    ::Sleep(static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)));
    return 0;
  }
  if (mode == L"cmdline") return WriteText(argv[2], velu::win32::Narrow(::GetCommandLineW())) ? 0 : 101;
  if (mode == L"cwd") {
    wchar_t folder[MAX_PATH + 1] = {};
    ::GetCurrentDirectoryW(MAX_PATH + 1, folder);
    return WriteText(argv[2], velu::win32::Narrow(folder)) ? 0 : 101;
  }
  if (mode == L"show") {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    ::GetStartupInfoW(&startup);
    const bool given = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0;
    return WriteText(argv[2], std::to_string(startup.wShowWindow) + (given ? " 1" : " 0")) ? 0 : 101;
  }
  if (mode == L"mutex") {
    velu::win32::Win32Instance instance;
    return 10 + static_cast<int>(instance.CreateNamedMutex(velu::win32::Narrow(argv[2])));
  }
  if (mode == L"busy") {
    HWND window = ::CreateWindowExW(0, L"Static", argv[2], WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20,
                                    300, 200, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) return 101;
    ::Sleep(60000);
    return 0;
  }
  return 100;
}
