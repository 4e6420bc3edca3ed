// jfw.exe (the system also starts it as Jfw.Exe): stand-in for the running screen reader. At each
// start it "loads" the compiled scripts of its version, that is it appends to jfw-loaded.log
// beside itself one block naming every .jsb file of the user and shared language folders, so a
// test can tell that a restart saw the newly compiled scripts:
//   start N pid P version V TIMESTAMP
//   loaded FULL-PATH            (one line per file)
//   ready N
// Then it waits, windowless, until it is ended (JfwKill.Exe).
#include <string>

#include "sim_common.h"

namespace velu::jawssim {
namespace {

int CountStarts(const std::wstring& log) {
  std::string text;
  if (!ReadWhole(log, text, 64u << 20)) return 0;
  int starts = 0;
  size_t at = 0;
  while (at < text.size()) {
    if (text.compare(at, 6, "start ") == 0) ++starts;
    size_t lf = text.find('\n', at);
    if (lf == std::string::npos) break;
    at = lf + 1;
  }
  return starts;
}

void LogLoadedScripts() {
  std::wstring exeFolder = ExeFolder();
  std::wstring version = LastComponent(exeFolder);
  std::wstring log = exeFolder + L"jfw-loaded.log";
  int run = CountStarts(log) + 1;
  std::string block = "start " + std::to_string(run) + " pid " + std::to_string(GetCurrentProcessId()) +
                      " version " + ToUtf8(version) + " " + Timestamp() + "\r\n";
  SettingsRoots roots = RootsOf(version, exeFolder);
  for (const std::wstring& root : {roots.user, roots.shared}) {
    for (const std::wstring& language : LanguageFolders(root))
      for (const std::wstring& file : FilesIn(root + language, L"*.jsb"))
        block += "loaded " + ToUtf8(file) + "\r\n";
  }
  block += "ready " + std::to_string(run) + "\r\n";
  AppendTo(log, block);
}

}  // namespace
}  // namespace velu::jawssim

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  velu::jawssim::LogLoadedScripts();
  Sleep(INFINITE);
  return 0;
}
