// velu_console_probe.exe OUT PROGRAM [ARGS...]: runs PROGRAM in a console of its own whose output
// code page is 850 (a French Windows console's), then writes into OUT, in UTF-8:
//   exit N          PROGRAM's exit code
//   codepage N      the console's output code page after PROGRAM ended
//   the console's text, one line per row, blanks at the end of each row left out.
#include <cwchar>
#include <string>

#include "platform/win32/win32_base.h"

namespace {

using velu::win32::UniqueHandle;

UniqueHandle OpenConsole(const wchar_t* name) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return UniqueHandle(::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inherit, OPEN_EXISTING, 0, nullptr));
}

std::wstring Quoted(const wchar_t* arg) { return L"\"" + std::wstring(arg) + L"\""; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 100;
  ::FreeConsole();
  if (!::AllocConsole() || !::SetConsoleOutputCP(850)) return 101;
  UniqueHandle screen = OpenConsole(L"CONOUT$");
  UniqueHandle keyboard = OpenConsole(L"CONIN$");
  if (!screen || !keyboard) return 102;

  std::wstring line = Quoted(argv[2]);
  for (int i = 3; i < argc; ++i) line += L" " + Quoted(argv[i]);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = keyboard.Get();
  startup.hStdOutput = screen.Get();
  startup.hStdError = screen.Get();
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info))
    return 103;
  UniqueHandle process(info.hProcess), thread(info.hThread);
  if (::WaitForSingleObject(process.Get(), 120000) != WAIT_OBJECT_0) return 104;
  DWORD code = 0;
  ::GetExitCodeProcess(process.Get(), &code);

  CONSOLE_SCREEN_BUFFER_INFO buffer{};
  if (!::GetConsoleScreenBufferInfo(screen.Get(), &buffer)) return 105;
  std::string out = "exit " + std::to_string(code) + "\ncodepage " + std::to_string(::GetConsoleOutputCP()) + "\n";
  for (SHORT y = 0; y <= buffer.dwCursorPosition.Y; ++y) {
    std::wstring row(static_cast<std::size_t>(buffer.dwSize.X), L' ');
    DWORD read = 0;
    if (!::ReadConsoleOutputCharacterW(screen.Get(), row.data(), static_cast<DWORD>(row.size()), COORD{0, y}, &read))
      return 106;
    row.resize(read);
    while (!row.empty() && row.back() == L' ') row.pop_back();
    out += velu::win32::Narrow(row) + "\n";
  }
  UniqueHandle file(::CreateFileW(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  if (!file || !::WriteFile(file.Get(), out.data(), static_cast<DWORD>(out.size()), &written, nullptr)) return 107;
  return 0;
}
