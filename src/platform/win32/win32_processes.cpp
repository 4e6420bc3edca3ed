/*
 * Lists running processes from a toolhelp snapshot, finds the folder of a process's executable,
 * and starts programs named by an absolute path. Names come in as UTF-8 and reach Windows as
 * UTF-16 through WidenName, and answers go back through Narrow. Start returns a Win32Process that
 * owns the new process handle. That object waits through the Waiter this object held when Start
 * ran, so a later SetWaiter does not reach processes already started.
 */
#include "platform/win32/win32_processes.h"

#include "core/text.h"
#include "platform/win32/win32_base.h"

#include <tlhelp32.h>

namespace velu::win32 {

namespace {

// A started process. It owns its handle, which is closed with the object, and keeps its id. The
// waiter is held by reference and must outlive it.
class Win32Process final : public platform::Process {
 public:
  Win32Process(UniqueHandle process, std::uint32_t id, Waiter& waiter)
      : process_(std::move(process)), id_(id), waiter_(waiter) {}

  std::uint32_t Id() const override { return id_; }

  platform::WaitResult Wait(std::uint32_t timeoutMs) override {
    // WAIT_OBJECT_0 means the process ended and WAIT_TIMEOUT means the time ran out. Any other
    // code, such as WAIT_FAILED, is reported as Failed.
    switch (waiter_.Wait(process_.Get(), timeoutMs)) {
      case WAIT_OBJECT_0: return platform::WaitResult::Ended;
      case WAIT_TIMEOUT: return platform::WaitResult::TimedOut;
      default: return platform::WaitResult::Failed;
    }
  }

  std::uint32_t ExitCode() override {
    DWORD code = STILL_ACTIVE;
    // A failed query answers STILL_ACTIVE, the same value a process that is still running gives.
    if (!::GetExitCodeProcess(process_.Get(), &code)) return STILL_ACTIVE;
    return code;
  }

 private:
  UniqueHandle process_;
  std::uint32_t id_ = 0;
  Waiter& waiter_;
};

// "C:\..." or "\\server\...": nothing else is started, so that no search path is ever used.
bool IsAbsolute(const std::wstring& path) {
  const auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  // Drive form needs a letter, a colon and a separator: "C:\x" passes, while "C:x", which is
  // relative to that drive's current folder, does not.
  if (path.size() >= 3 && path[1] == L':' && separator(path[2])) {
    const wchar_t drive = path[0];
    return (drive >= L'A' && drive <= L'Z') || (drive >= L'a' && drive <= L'z');
  }
  // UNC form needs two separators and at least one more character: "\\s" passes, "\\" alone does
  // not.
  return path.size() >= 3 && separator(path[0]) && separator(path[1]);
}

}  // namespace

// Each snapshot entry becomes one item, its name reduced to the lowercase file part. An empty list
// comes back when the snapshot or its first entry cannot be read.
std::vector<platform::ProcessEntry> Win32Processes::Snapshot() {
  std::vector<platform::ProcessEntry> entries;
  UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return entries;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  if (!::Process32FirstW(snapshot.Get(), &entry)) return entries;
  do {
    platform::ProcessEntry item;
    item.id = entry.th32ProcessID;
    item.exeName = text::LowerUtf8(text::FileNamePart(Narrow(entry.szExeFile)));
    entries.push_back(std::move(item));
    entry.dwSize = sizeof(entry);
  } while (::Process32NextW(snapshot.Get(), &entry));
  return entries;
}

std::string Win32Processes::ImageFolder(std::uint32_t processId) {
  UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  if (!process) return {};
  // 32768 characters holds the longest path Windows allows. On success, length is set to the
  // characters written, without the NUL.
  std::wstring path(32768, L'\0');
  DWORD length = static_cast<DWORD>(path.size());
  if (!::QueryFullProcessImageNameW(process.Get(), 0, path.data(), &length)) return {};
  path.resize(length);
  // The folder keeps its final separator: "C:\Apps\x.exe" gives "C:\Apps\".
  const std::size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return {};
  return Narrow(std::wstring_view(path).substr(0, slash + 1));
}

std::unique_ptr<platform::Process> Win32Processes::Start(const std::string& program,
                                                         const std::string& arguments,
                                                         const std::string& workingFolder,
                                                         bool hidden) {
  std::wstring application;
  std::wstring folder;
  // A relative program, or any text that does not widen, is refused before anything is created.
  if (!WidenName(program, application) || !IsAbsolute(application) ||
      !WidenName(workingFolder, folder)) {
    return nullptr;
  }
  std::wstring wideArguments;
  if (!WidenName(arguments, wideArguments)) return nullptr;
  // The program is quoted as the first word, so "C:\Program Files\a.exe" stays one word.
  // lpApplicationName names the file itself, so no search takes place.
  std::wstring commandLine = L"\"" + application + L"\"";
  if (!wideArguments.empty()) commandLine += L" " + wideArguments;

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(hidden ? SW_HIDE : SW_SHOWNORMAL);
  // STARTF_USESHOWWINDOW makes wShowWindow apply to the program's first window. When hidden,
  // CREATE_NO_WINDOW also keeps a console program from getting a console window.
  const DWORD flags = hidden ? CREATE_NO_WINDOW : 0;
  PROCESS_INFORMATION info{};
  // No handles are inherited. An empty working folder lets the child start in this process's
  // current folder.
  if (!::CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, flags,
                        nullptr, folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
    return nullptr;
  }
  // The thread handle is wrapped only so it is closed when Start returns. The process handle moves
  // into the returned object.
  UniqueHandle thread(info.hThread);
  return std::make_unique<Win32Process>(UniqueHandle(info.hProcess), info.dwProcessId, *waiter_);
}

}  // namespace velu::win32
