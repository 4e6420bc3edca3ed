// JfwKill.Exe: ends the running jfw.exe of its own version, that is every jfw.exe whose image lies
// in the program folder of the version named by this executable's folder (RunTime JAWS\<version>\).
// The program folder is the "Target" of the version's key, as the system reads it; without the
// key, the JAWS\<version>\ folder beside RunTime JAWS\ is used. Exits 0 when no jfw.exe of the
// version is left running, 1 otherwise. Each run appends its outcome to jfwkill.log beside it.
#include "sim_common.h"

#include <tlhelp32.h>

#include <string>

namespace velu::jawssim {
namespace {

std::wstring ProgramFolderOf(const std::wstring& version, const std::wstring& runtimeFolder) {
  std::wstring key = L"SOFTWARE\\Freedom Scientific\\JAWS\\" + version;
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &handle) == ERROR_SUCCESS) {
    wchar_t buffer[1024] = {};
    DWORD size = sizeof buffer - sizeof(wchar_t);
    DWORD type = 0;
    LONG status = RegQueryValueExW(handle, L"Target", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(handle);
    if (status == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ) && buffer[0] != L'\0')
      return WithSlash(buffer);
  }
  // From RunTime JAWS\<version> to its sibling JAWS\<version>.
  std::wstring base = FolderOf(FolderOf(runtimeFolder.substr(0, runtimeFolder.size() - 1)));
  return base + L"JAWS\\" + version + L"\\";
}

int EndJaws() {
  std::wstring exeFolder = ExeFolder();
  std::wstring version = LastComponent(exeFolder);
  std::wstring program = ProgramFolderOf(version, exeFolder);
  std::string report;
  int ended = 0;
  int left = 0;

  Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = snapshot.Valid() && Process32FirstW(snapshot.Get(), &entry); more;
       more = Process32NextW(snapshot.Get(), &entry)) {
    std::wstring name = entry.szExeFile;
    name = name.substr(FolderOf(name).size());
    if (!SameTextNoCase(name, L"jfw.exe")) continue;
    Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE,
                               entry.th32ProcessID));
    if (!process.Valid()) continue;
    std::wstring folder = ProcessFolder(process.Get());
    if (!SameTextNoCase(folder, program)) continue;
    std::string pid = std::to_string(entry.th32ProcessID);
    if (TerminateProcess(process.Get(), 0) && WaitForSingleObject(process.Get(), 10000) == WAIT_OBJECT_0) {
      report += Timestamp() + " ended pid " + pid + " in " + ToUtf8(folder) + "\r\n";
      ++ended;
    } else {
      report += Timestamp() + " could not end pid " + pid + " in " + ToUtf8(folder) + "\r\n";
      ++left;
    }
  }
  if (ended == 0 && left == 0) report += Timestamp() + " no jfw.exe running in " + ToUtf8(program) + "\r\n";
  AppendTo(exeFolder + L"jfwkill.log", report);
  return left == 0 ? 0 : 1;
}

}  // namespace
}  // namespace velu::jawssim

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return velu::jawssim::EndJaws(); }
