// The entry point on Windows: the command line and our own path come in UTF-16 and go on in
// UTF-8; what velupack prints goes through StandardStream (console_win32.h).
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "console_win32.h"
#include "program.h"

namespace {

std::string Utf8(const wchar_t* s, std::size_t length) {
  if (length == 0) return {};
  // Unpaired surrogates become U+FFFD.
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, s, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) ::WideCharToMultiByte(CP_UTF8, 0, s, static_cast<int>(length), out.data(), size, nullptr, nullptr);
  return out;
}

// Our own executable, wherever the command line found it (on the PATH, say): the default stub
// lies beside it. Empty if Windows cannot tell.
std::string OwnPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) return Utf8(path.data(), length);
    if (path.size() >= 65536) return {};
    path.resize(path.size() * 2);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // merge-preview reads a Default.Jss from "-": its CR LF must come in unchanged.
  _setmode(_fileno(stdin), _O_BINARY);
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.push_back(Utf8(argv[i], std::wcslen(argv[i])));

  velu::velupack::StandardStream out(STD_OUTPUT_HANDLE), err(STD_ERROR_HANDLE);
  std::streambuf* const oldOut = std::cout.rdbuf(&out);
  std::streambuf* const oldErr = std::cerr.rdbuf(&err);
  const int code = velu::velupack::RunProgram(std::move(args), OwnPath());
  std::cout.flush();
  std::cerr.flush();
  out.Finish();
  err.Finish();
  std::cout.rdbuf(oldOut);
  std::cerr.rdbuf(oldErr);
  return code;
}
