// velupack: the package author's tool. Builds an installer from a manifest and reads one back.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "commands.h"
#include "core/text.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

#if __has_include("merge_preview.h")
#include "merge_preview.h"
#define VELUPACK_HAS_MERGE_PREVIEW 1
#endif

namespace {

#ifdef _WIN32
// UTF-16 to UTF-8 (unpaired surrogates become U+FFFD).
std::string Utf8(const wchar_t* s) {
  std::string out;
  for (std::size_t i = 0; s[i] != 0; ++i) {
    std::uint32_t c = static_cast<std::uint16_t>(s[i]);
    if (c >= 0xD800 && c <= 0xDBFF && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<std::uint16_t>(s[i + 1]) - 0xDC00u);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    velu::text::AppendUtf8(out, c);
  }
  return out;
}
#endif

int Run(std::vector<std::string> args) {
  std::string self = args.empty() ? std::string() : args[0];
#ifndef _WIN32
  std::error_code ec;
  const auto link = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) self = link.string();
#endif
  args.erase(args.begin());
#ifdef VELUPACK_HAS_MERGE_PREVIEW
  if (args.size() == 2 && args[0] == "help" && args[1] == "merge-preview") args = {"merge-preview", "--help"};
  if (!args.empty() && args[0] == "merge-preview") {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return RunMergePreview(static_cast<int>(args.size()), argv.data());
  }
#endif
  return velu::velupack::RunVelupack(args, self, std::cout, std::cerr);
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  // Everything velupack prints is UTF-8, and Default.Jss text keeps its CR LF: no translation.
  SetConsoleOutputCP(CP_UTF8);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.push_back(Utf8(argv[i]));
  // Our own file, wherever the command line found it (the default stub lies beside it).
  std::wstring self(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
  if (length > 0 && length < self.size() && !args.empty()) {
    self.resize(length);
    args[0] = Utf8(self.c_str());
  }
  return Run(std::move(args));
}
#else
int main(int argc, char** argv) { return Run(std::vector<std::string>(argv, argv + argc)); }
#endif
