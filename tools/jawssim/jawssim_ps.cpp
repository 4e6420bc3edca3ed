// jawssim_ps.exe: lists the processes of the prefix, one "PID<TAB>IMAGE PATH" line each (the path
// as the system gives it, or the bare executable name when it cannot be read), for the tests and
// the layout script. Wine's own tasklist prints nothing.
#include "sim_common.h"

#include <tlhelp32.h>

#include <string>

int wmain() {
  using namespace velu::jawssim;
  std::string listing;
  Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = snapshot.Valid() && Process32FirstW(snapshot.Get(), &entry); more;
       more = Process32NextW(snapshot.Get(), &entry)) {
    std::wstring image = entry.szExeFile;
    Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
    if (process.Valid()) {
      std::wstring path(32768, L'\0');
      DWORD size = static_cast<DWORD>(path.size());
      if (QueryFullProcessImageNameW(process.Get(), 0, path.data(), &size)) image = path.substr(0, size);
    }
    listing += std::to_string(entry.th32ProcessID) + "\t" + ToUtf8(image) + "\r\n";
  }
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), listing.data(), static_cast<DWORD>(listing.size()), &written, nullptr);
  return snapshot.Valid() ? 0 : 1;
}
