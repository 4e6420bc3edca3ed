// e2e_inspector: reads the windows of another process for the end-to-end tests.
//
// One command a line on standard input, one JSON object a line on standard output (UTF-8),
// flushed after each answer. Window handles are written and read as plain numbers.
//
//   processes               running processes: pid, ppid, exe (Wine's own pids, which the
//                           tests map to the programs they start)
//   windows                 top-level windows: hwnd, pid, tid, title, class, visible, enabled
//   window HWND             one window: exists, title, class, pid, visible, enabled, iconic,
//                           foreground, style, exstyle, rect, client (the client area on the
//                           screen), xwindow (Wine's X11 window)
//   controls HWND           every descendant in Z order (depth first): hwnd, id, class, text,
//                           visible, enabled, style, exstyle, parent, prev (previous sibling),
//                           rect (on the screen: [left, top, right, bottom]);
//                           check (BM_GETCHECK) for check boxes and radio buttons, progress
//                           ([position, low, high]) for progress bars
//   focus HWND|pid=PID      GetGUIThreadInfo of the window's thread: focus, active, with the
//                           focused control's class, id and text
//   combo HWND              items and current selection
//   listview HWND           columns, rows with the text of each column, check and selection
//   richtext HWND           the whole text
//   accessible HWND         what the window's accessible object (OBJID_CLIENT, through
//                           AccessibleObjectFromWindow as a screen reader asks) answers: name,
//                           description (null when it gives none), role
//   msgbox PID              the dialogs (#32770) of that process: title, text, buttons
//   menu PID                the open popup menus of that process: items (id, text, separator,
//                           greyed, highlighted)
//   fits HWND               for every static, button and check box under the window: need
//                           (the width and height its text takes in its font) and have (its
//                           client size)
//   press HWND              BM_CLICK on a button
//   close HWND              WM_CLOSE posted to a window
//   quit
//
// Every message sent to another process goes through SendMessageTimeout so that a hung or dead
// window never hangs the suite. `menu` and `fits` load e2e_probe.dll (beside the inspector)
// into the program and call it there: menus and fonts cannot be read from another process.
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>
#include <fcntl.h>
#include <tlhelp32.h>
#include <io.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "json_out.h"

namespace {

constexpr UINT kTimeoutMs = 2000;

using velu::e2e::Quote;
using velu::e2e::ToUtf8;

std::string Num(uint64_t value) { return std::to_string(value); }
std::string Rect(const RECT& r) {
  return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom) + "]";
}
std::string Handle(HWND hwnd) { return Num(reinterpret_cast<uintptr_t>(hwnd)); }
std::string Bool(bool value) { return value ? "true" : "false"; }

// Builds one JSON object field by field.
class Object {
 public:
  Object& Add(const char* key, const std::string& rawJson) {
    body_ += body_.empty() ? "" : ",";
    body_ += Quote(std::string(key));
    body_ += ':';
    body_ += rawJson;
    return *this;
  }
  std::string Str() const { return "{" + body_ + "}"; }

 private:
  std::string body_;
};

std::string Array(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) out += ',';
    out += items[i];
  }
  return out + "]";
}

bool Send(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  DWORD_PTR r = 0;
  if (!SendMessageTimeoutW(hwnd, msg, wp, lp, SMTO_ABORTIFHUNG | SMTO_BLOCK, kTimeoutMs, &r)) {
    return false;
  }
  if (result) *result = static_cast<LRESULT>(r);
  return true;
}

std::wstring WindowText(HWND hwnd) {
  LRESULT length = 0;
  if (!Send(hwnd, WM_GETTEXTLENGTH, 0, 0, &length) || length <= 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  LRESULT copied = 0;
  if (!Send(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), &copied)) {
    return {};
  }
  text.resize(static_cast<size_t>(copied < 0 ? 0 : copied));
  return text;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t buf[256] = {};
  GetClassNameW(hwnd, buf, 256);
  return buf;
}

// A top-level window's title without sending it a message: polling stays cheap and a busy
// program is never waited for.
// Controls keep their text themselves (an edit's text is not its window title): those are asked.
std::wstring Title(HWND hwnd) {
  if (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD) return WindowText(hwnd);
  wchar_t buf[512] = {};
  InternalGetWindowText(hwnd, buf, 512);
  return buf;
}

DWORD PidOf(HWND hwnd, DWORD* tid = nullptr) {
  DWORD pid = 0;
  DWORD thread = GetWindowThreadProcessId(hwnd, &pid);
  if (tid) *tid = thread;
  return pid;
}

HWND ParseHwnd(const std::string& arg) {
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(arg.c_str(), nullptr, 0)));
}

std::string Error(const std::string& what) {
  return Object().Add("ok", "false").Add("error", Quote(what)).Str();
}

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> out;
  EnumWindows(
      [](HWND hwnd, LPARAM lp) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&out));
  return out;
}

std::string CmdWindows() {
  std::vector<std::string> items;
  for (HWND hwnd : TopLevelWindows()) {
    DWORD tid = 0;
    DWORD pid = PidOf(hwnd, &tid);
    items.push_back(Object()
                        .Add("hwnd", Handle(hwnd))
                        .Add("pid", Num(pid))
                        .Add("tid", Num(tid))
                        .Add("title", Quote(Title(hwnd)))
                        .Add("class", Quote(ClassOf(hwnd)))
                        .Add("visible", Bool(IsWindowVisible(hwnd)))
                        .Add("enabled", Bool(IsWindowEnabled(hwnd)))
                        .Str());
  }
  return Object().Add("ok", "true").Add("windows", Array(items)).Str();
}

std::string CmdProcesses() {
  std::vector<std::string> items;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return Error("CreateToolhelp32Snapshot failed");
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    items.push_back(Object()
                        .Add("pid", Num(entry.th32ProcessID))
                        .Add("ppid", Num(entry.th32ParentProcessID))
                        .Add("exe", Quote(std::wstring(entry.szExeFile)))
                        .Str());
  }
  CloseHandle(snapshot);
  return Object().Add("ok", "true").Add("processes", Array(items)).Str();
}

std::string CmdWindow(HWND hwnd) {
  if (!IsWindow(hwnd)) return Object().Add("ok", "true").Add("exists", "false").Str();
  RECT r = {};
  GetWindowRect(hwnd, &r);
  const std::string rect = Rect(r);
  RECT client = {};
  GetClientRect(hwnd, &client);
  MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
  return Object()
      .Add("ok", "true")
      .Add("exists", "true")
      .Add("hwnd", Handle(hwnd))
      .Add("pid", Num(PidOf(hwnd)))
      .Add("title", Quote(Title(hwnd)))
      .Add("class", Quote(ClassOf(hwnd)))
      .Add("visible", Bool(IsWindowVisible(hwnd)))
      .Add("enabled", Bool(IsWindowEnabled(hwnd)))
      .Add("iconic", Bool(IsIconic(hwnd)))
      .Add("foreground", Bool(GetForegroundWindow() == hwnd))
      .Add("style", Num(static_cast<uint32_t>(GetWindowLongPtrW(hwnd, GWL_STYLE))))
      .Add("exstyle", Num(static_cast<uint32_t>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE))))
      .Add("rect", rect)
      .Add("client", Rect(client))
      // Wine keeps the X11 window of each top-level window in this property: the tests give
      // it to xdotool to activate exactly this window.
      .Add("xwindow", Num(reinterpret_cast<uintptr_t>(GetPropW(hwnd, L"__wine_x11_whole_window"))))
      .Str();
}

void CollectControls(HWND parent, std::vector<std::string>* out) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const std::wstring cls = ClassOf(child);
    const auto style = static_cast<uint32_t>(GetWindowLongPtrW(child, GWL_STYLE));
    Object item;
    item.Add("hwnd", Handle(child))
        .Add("id", Num(static_cast<uint32_t>(GetDlgCtrlID(child))))
        .Add("class", Quote(cls))
        .Add("text", Quote(WindowText(child)))
        .Add("visible", Bool(IsWindowVisible(child)))
        .Add("enabled", Bool(IsWindowEnabled(child)))
        .Add("style", Num(style))
        .Add("exstyle", Num(static_cast<uint32_t>(GetWindowLongPtrW(child, GWL_EXSTYLE))))
        .Add("parent", Handle(parent))
        .Add("prev", Handle(GetWindow(child, GW_HWNDPREV)));
    RECT rect = {};
    GetWindowRect(child, &rect);
    item.Add("rect", Rect(rect));
    const uint32_t kind = style & BS_TYPEMASK;
    if (cls == L"Button" && (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE ||
                             kind == BS_AUTO3STATE || kind == BS_RADIOBUTTON ||
                             kind == BS_AUTORADIOBUTTON)) {
      LRESULT check = 0;
      Send(child, BM_GETCHECK, 0, 0, &check);
      item.Add("check", std::to_string(check));
    }
    if (cls == PROGRESS_CLASSW) {
      LRESULT position = 0, low = 0, high = 0;
      Send(child, PBM_GETPOS, 0, 0, &position);
      Send(child, PBM_GETRANGE, TRUE, 0, &low);
      Send(child, PBM_GETRANGE, FALSE, 0, &high);
      item.Add("progress", "[" + std::to_string(position) + "," + std::to_string(low) + "," +
                               std::to_string(high) + "]");
    }
    out->push_back(item.Str());
    CollectControls(child, out);
  }
}

std::string CmdControls(HWND hwnd) {
  if (!IsWindow(hwnd)) return Error("no such window");
  std::vector<std::string> items;
  CollectControls(hwnd, &items);
  return Object().Add("ok", "true").Add("controls", Array(items)).Str();
}

// The first visible top-level window of a process, else any of its windows.
HWND WindowOfPid(DWORD pid) {
  HWND any = nullptr;
  for (HWND hwnd : TopLevelWindows()) {
    if (PidOf(hwnd) != pid) continue;
    if (IsWindowVisible(hwnd)) return hwnd;
    if (!any) any = hwnd;
  }
  return any;
}

std::string Described(HWND hwnd) {
  if (!hwnd) return "null";
  return Object()
      .Add("hwnd", Handle(hwnd))
      .Add("id", Num(static_cast<uint32_t>(GetDlgCtrlID(hwnd))))
      .Add("class", Quote(ClassOf(hwnd)))
      .Add("text", Quote(WindowText(hwnd)))
      .Str();
}

std::string CmdFocus(const std::string& arg) {
  HWND hwnd = arg.rfind("pid=", 0) == 0
                  ? WindowOfPid(static_cast<DWORD>(std::strtoul(arg.c_str() + 4, nullptr, 10)))
                  : ParseHwnd(arg);
  if (!hwnd || !IsWindow(hwnd)) return Error("no such window");
  DWORD tid = 0;
  PidOf(hwnd, &tid);
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(tid, &info)) return Error("GetGUIThreadInfo failed");
  return Object()
      .Add("ok", "true")
      .Add("focus", Described(info.hwndFocus))
      .Add("active", Described(info.hwndActive))
      .Add("foreground", Handle(GetForegroundWindow()))
      .Str();
}

std::string CmdCombo(HWND hwnd) {
  if (!IsWindow(hwnd)) return Error("no such window");
  LRESULT count = 0;
  LRESULT selection = -1;
  if (!Send(hwnd, CB_GETCOUNT, 0, 0, &count) || !Send(hwnd, CB_GETCURSEL, 0, 0, &selection)) {
    return Error("combo does not answer");
  }
  std::vector<std::string> items;
  for (LRESULT i = 0; i < count; ++i) {
    LRESULT length = 0;
    Send(hwnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0, &length);
    std::wstring text(static_cast<size_t>(length < 0 ? 0 : length) + 1, L'\0');
    LRESULT copied = 0;
    if (length < 0 ||
        !Send(hwnd, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()),
              &copied) ||
        copied < 0) {
      copied = 0;
    }
    text.resize(static_cast<size_t>(copied));
    items.push_back(Quote(text));
  }
  return Object()
      .Add("ok", "true")
      .Add("items", Array(items))
      .Add("selection", std::to_string(selection))
      .Add("text", Quote(WindowText(hwnd)))
      .Str();
}

// Memory in another process, freed when done: list-view messages carry pointers that are
// not marshalled between processes.
class RemoteBuffer {
 public:
  RemoteBuffer(HANDLE process, size_t size) : process_(process) {
    address_ = VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  }
  ~RemoteBuffer() {
    if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
  }
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;
  bool Valid() const { return address_ != nullptr; }
  char* Address() const { return static_cast<char*>(address_); }
  bool Write(size_t offset, const void* data, size_t size) const {
    return WriteProcessMemory(process_, Address() + offset, data, size, nullptr) != 0;
  }
  bool Read(size_t offset, void* data, size_t size) const {
    return ReadProcessMemory(process_, Address() + offset, data, size, nullptr) != 0;
  }

 private:
  HANDLE process_;
  void* address_ = nullptr;
};

class ProcessHandle {
 public:
  explicit ProcessHandle(DWORD pid)
      : handle_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE |
                                PROCESS_QUERY_INFORMATION | PROCESS_CREATE_THREAD,
                            FALSE, pid)) {}
  ~ProcessHandle() {
    if (handle_) CloseHandle(handle_);
  }
  ProcessHandle(const ProcessHandle&) = delete;
  ProcessHandle& operator=(const ProcessHandle&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

constexpr size_t kTextChars = 1024;

std::string CmdListView(HWND hwnd) {
  if (!IsWindow(hwnd)) return Error("no such window");
  ProcessHandle process(PidOf(hwnd));
  if (!process.Get()) return Error("OpenProcess failed");
  RemoteBuffer remote(process.Get(), sizeof(LVITEMW) + sizeof(HDITEMW) + kTextChars * 2);
  if (!remote.Valid()) return Error("VirtualAllocEx failed");
  const size_t textOffset = sizeof(LVITEMW) + sizeof(HDITEMW);
  wchar_t* remoteText = reinterpret_cast<wchar_t*>(remote.Address() + textOffset);

  auto readText = [&]() {
    std::wstring text(kTextChars, L'\0');
    remote.Read(textOffset, text.data(), kTextChars * 2);
    text.resize(wcsnlen(text.c_str(), kTextChars));
    return text;
  };

  // Columns, from the header control.
  LRESULT header = 0;
  Send(hwnd, LVM_GETHEADER, 0, 0, &header);
  LRESULT columnCount = 0;
  std::vector<std::string> columns;
  if (header) {
    Send(reinterpret_cast<HWND>(header), HDM_GETITEMCOUNT, 0, 0, &columnCount);
    for (LRESULT c = 0; c < columnCount; ++c) {
      HDITEMW item = {};
      item.mask = HDI_TEXT;
      item.pszText = remoteText;
      item.cchTextMax = static_cast<int>(kTextChars);
      wchar_t zero = 0;
      remote.Write(textOffset, &zero, sizeof zero);
      remote.Write(sizeof(LVITEMW), &item, sizeof item);
      Send(reinterpret_cast<HWND>(header), HDM_GETITEMW, static_cast<WPARAM>(c),
           reinterpret_cast<LPARAM>(remote.Address() + sizeof(LVITEMW)), nullptr);
      columns.push_back(Quote(readText()));
    }
  }
  if (columnCount < 1) columnCount = 1;

  LRESULT rowCount = 0;
  if (!Send(hwnd, LVM_GETITEMCOUNT, 0, 0, &rowCount)) return Error("list view does not answer");
  LRESULT exStyle = 0;
  Send(hwnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0, &exStyle);
  std::vector<std::string> rows;
  for (LRESULT r = 0; r < rowCount; ++r) {
    std::vector<std::string> texts;
    for (LRESULT c = 0; c < columnCount; ++c) {
      LVITEMW item = {};
      item.iSubItem = static_cast<int>(c);
      item.pszText = remoteText;
      item.cchTextMax = static_cast<int>(kTextChars);
      wchar_t zero = 0;
      remote.Write(textOffset, &zero, sizeof zero);
      remote.Write(0, &item, sizeof item);
      LRESULT copied = 0;
      Send(hwnd, LVM_GETITEMTEXTW, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(remote.Address()),
           &copied);
      texts.push_back(Quote(readText()));
    }
    LRESULT state = 0;
    Send(hwnd, LVM_GETITEMSTATE, static_cast<WPARAM>(r),
         LVIS_STATEIMAGEMASK | LVIS_SELECTED | LVIS_FOCUSED, &state);
    const unsigned image = (static_cast<unsigned>(state) & LVIS_STATEIMAGEMASK) >> 12;
    rows.push_back(Object()
                       .Add("texts", Array(texts))
                       .Add("checked", Bool(image == 2))
                       .Add("state_image", Num(image))
                       .Add("selected", Bool((state & LVIS_SELECTED) != 0))
                       .Add("focused", Bool((state & LVIS_FOCUSED) != 0))
                       .Str());
  }
  return Object()
      .Add("ok", "true")
      .Add("checkboxes", Bool((exStyle & LVS_EX_CHECKBOXES) != 0))
      .Add("columns", Array(columns))
      .Add("rows", Array(rows))
      .Str();
}

std::string CmdRichText(HWND hwnd) {
  if (!IsWindow(hwnd)) return Error("no such window");
  return Object().Add("ok", "true").Add("text", Quote(WindowText(hwnd))).Str();
}

std::string AccessibleText(IAccessible* object, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR text = nullptr;
  if (FAILED((object->*get)(self, &text)) || text == nullptr) return "null";
  const std::string out = Quote(std::wstring(text, SysStringLen(text)));
  SysFreeString(text);
  return out;
}

std::string CmdAccessible(HWND hwnd) {
  if (!IsWindow(hwnd)) return Error("no such window");
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&object))) ||
      object == nullptr) {
    return Error("no accessible object");
  }
  VARIANT self, role;
  VariantInit(&self);
  VariantInit(&role);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  const std::string roleText =
      SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4 ? std::to_string(role.lVal) : "null";
  VariantClear(&role);
  const std::string answer = Object()
                                 .Add("ok", "true")
                                 .Add("name", AccessibleText(object, &IAccessible::get_accName))
                                 .Add("description", AccessibleText(object, &IAccessible::get_accDescription))
                                 .Add("role", roleText)
                                 .Str();
  object->Release();
  return answer;
}

std::string CmdMsgBox(DWORD pid) {
  std::vector<std::string> boxes;
  for (HWND hwnd : TopLevelWindows()) {
    if (PidOf(hwnd) != pid || ClassOf(hwnd) != L"#32770") continue;
    std::vector<std::string> buttons;
    std::wstring text;
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      const int id = GetDlgCtrlID(child);
      if (id == 0xFFFF && ClassOf(child) == L"Static") text = WindowText(child);
      if (ClassOf(child) == L"Button" && IsWindowVisible(child)) {
        buttons.push_back(Object()
                              .Add("hwnd", Handle(child))
                              .Add("id", Num(static_cast<uint32_t>(id)))
                              .Add("text", Quote(WindowText(child)))
                              .Add("enabled", Bool(IsWindowEnabled(child)))
                              .Str());
      }
    }
    boxes.push_back(Object()
                        .Add("hwnd", Handle(hwnd))
                        .Add("title", Quote(Title(hwnd)))
                        .Add("text", Quote(text))
                        .Add("visible", Bool(IsWindowVisible(hwnd)))
                        .Add("foreground", Bool(GetForegroundWindow() == hwnd))
                        .Add("buttons", Array(buttons))
                        .Str());
  }
  return Object().Add("ok", "true").Add("boxes", Array(boxes)).Str();
}

// ---- e2e_probe.dll inside the program

constexpr size_t kProbeBufferBytes = 1 << 20;
constexpr size_t kProbeAnswerOffset = 16;

std::wstring ProbePath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  folder.resize(folder.find_last_of(L"\\/") + 1);
  return folder + L"e2e_probe.dll";
}

// The base address of a module of another process, by its file name.
BYTE* RemoteModule(DWORD pid, const wchar_t* name) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, pid);
  if (snapshot == INVALID_HANDLE_VALUE) return nullptr;
  MODULEENTRY32W entry = {};
  entry.dwSize = sizeof entry;
  BYTE* base = nullptr;
  for (BOOL more = Module32FirstW(snapshot, &entry); more && !base; more = Module32NextW(snapshot, &entry)) {
    if (lstrcmpiW(entry.szModule, name) == 0) base = entry.modBaseAddr;
  }
  CloseHandle(snapshot);
  return base;
}

bool RunRemote(HANDLE process, const void* start, void* parameter, DWORD* result) {
  HANDLE thread = CreateRemoteThread(process, nullptr, 0,
                                     reinterpret_cast<LPTHREAD_START_ROUTINE>(const_cast<void*>(start)),
                                     parameter, 0, nullptr);
  if (!thread) return false;
  const bool done = WaitForSingleObject(thread, 10000) == WAIT_OBJECT_0;
  if (done && result) GetExitCodeThread(thread, result);
  CloseHandle(thread);
  return done;
}

// Calls `function` of e2e_probe.dll inside process `pid` with `handle`; its answer.
bool CallProbe(DWORD pid, const char* function, uintptr_t handle, std::wstring* answer,
               std::string* error) {
  const std::wstring path = ProbePath();
  HMODULE local = LoadLibraryW(path.c_str());
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  if (!local || !kernel) return *error = "e2e_probe.dll not found beside the inspector", false;
  ProcessHandle process(pid);
  if (!process.Get()) return *error = "OpenProcess failed", false;
  RemoteBuffer remote(process.Get(), kProbeBufferBytes);
  if (!remote.Valid()) return *error = "VirtualAllocEx failed", false;
  BYTE* base = RemoteModule(pid, L"e2e_probe.dll");
  if (!base) {
    BYTE* remoteKernel = RemoteModule(pid, L"kernel32.dll");
    if (!remoteKernel) return *error = "kernel32 not found in the program", false;
    const auto* loadLibrary = reinterpret_cast<const BYTE*>(GetProcAddress(kernel, "LoadLibraryW"));
    const BYTE* start = remoteKernel + (loadLibrary - reinterpret_cast<const BYTE*>(kernel));
    remote.Write(0, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    if (!RunRemote(process.Get(), start, remote.Address(), nullptr)) {
      return *error = "loading the probe timed out", false;
    }
    base = RemoteModule(pid, L"e2e_probe.dll");
    if (!base) return *error = "the probe did not load", false;
  }
  const auto* exported = reinterpret_cast<const BYTE*>(GetProcAddress(local, function));
  if (!exported) return *error = "no such probe function", false;
  const uint64_t input = handle;
  remote.Write(0, &input, sizeof input);
  if (!RunRemote(process.Get(), base + (exported - reinterpret_cast<const BYTE*>(local)),
                 remote.Address(), nullptr)) {
    return *error = "the probe timed out", false;
  }
  std::wstring text((kProbeBufferBytes - kProbeAnswerOffset) / 2, L'\0');
  remote.Read(kProbeAnswerOffset, text.data(), text.size() * 2);
  text.resize(wcsnlen(text.c_str(), text.size()));
  *answer = text;
  return true;
}

std::vector<std::vector<std::wstring>> Rows(const std::wstring& text) {
  std::vector<std::vector<std::wstring>> rows;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    std::vector<std::wstring> fields(1);
    for (size_t i = start; i < end; ++i) {
      if (text[i] == L'\t') fields.emplace_back();
      else fields.back() += text[i];
    }
    rows.push_back(fields);
    start = end + 1;
  }
  return rows;
}

std::string CmdMenu(DWORD pid) {
  std::vector<std::string> menus;
  for (HWND hwnd : TopLevelWindows()) {
    if (PidOf(hwnd) != pid || ClassOf(hwnd) != L"#32768" || !IsWindowVisible(hwnd)) continue;
    LRESULT menu = 0;
    if (!Send(hwnd, 0x01E1 /* MN_GETHMENU */, 0, 0, &menu) || !menu) continue;
    std::wstring answer;
    std::string error;
    if (!CallProbe(pid, "ReadMenu", static_cast<uintptr_t>(menu), &answer, &error)) return Error(error);
    std::vector<std::string> items;
    for (const auto& f : Rows(answer)) {
      if (f.size() < 5) continue;
      items.push_back(Object()
                          .Add("id", ToUtf8(f[0]))
                          .Add("separator", Bool(f[1] == L"1"))
                          .Add("greyed", Bool(f[2] == L"1"))
                          .Add("highlighted", Bool(f[3] == L"1"))
                          .Add("text", Quote(f[4]))
                          .Str());
    }
    menus.push_back(Object().Add("hwnd", Handle(hwnd)).Add("items", Array(items)).Str());
  }
  return Object().Add("ok", "true").Add("menus", Array(menus)).Str();
}

std::string CmdFits(HWND hwnd) {
  if (!IsWindow(hwnd)) return Error("no such window");
  std::wstring answer;
  std::string error;
  if (!CallProbe(PidOf(hwnd), "MeasureTexts", reinterpret_cast<uintptr_t>(hwnd), &answer, &error)) {
    return Error(error);
  }
  std::vector<std::string> items;
  for (const auto& f : Rows(answer)) {
    if (f.size() < 5) continue;
    items.push_back(Object()
                        .Add("hwnd", ToUtf8(f[0]))
                        .Add("need", "[" + ToUtf8(f[1]) + "," + ToUtf8(f[2]) + "]")
                        .Add("have", "[" + ToUtf8(f[3]) + "," + ToUtf8(f[4]) + "]")
                        .Str());
  }
  return Object().Add("ok", "true").Add("controls", Array(items)).Str();
}

std::string CmdPress(HWND hwnd) {
  if (!IsWindow(hwnd)) return Error("no such window");
  // Posted, so that a modal loop started by the click never blocks us.
  if (!PostMessageW(hwnd, BM_CLICK, 0, 0)) return Error("PostMessage failed");
  return Object().Add("ok", "true").Str();
}

std::string CmdClose(HWND hwnd) {
  if (!IsWindow(hwnd)) return Error("no such window");
  if (!PostMessageW(hwnd, WM_CLOSE, 0, 0)) return Error("PostMessage failed");
  return Object().Add("ok", "true").Str();
}

std::string Answer(const std::string& line, bool* quit) {
  const size_t space = line.find(' ');
  const std::string command = line.substr(0, space);
  const std::string arg = space == std::string::npos ? "" : line.substr(space + 1);
  if (command == "quit") {
    *quit = true;
    return Object().Add("ok", "true").Str();
  }
  if (command == "windows") return CmdWindows();
  if (command == "processes") return CmdProcesses();
  if (arg.empty()) return Error("missing argument");
  if (command == "window") return CmdWindow(ParseHwnd(arg));
  if (command == "controls") return CmdControls(ParseHwnd(arg));
  if (command == "focus") return CmdFocus(arg);
  if (command == "combo") return CmdCombo(ParseHwnd(arg));
  if (command == "listview") return CmdListView(ParseHwnd(arg));
  if (command == "richtext") return CmdRichText(ParseHwnd(arg));
  if (command == "accessible") return CmdAccessible(ParseHwnd(arg));
  if (command == "msgbox") return CmdMsgBox(static_cast<DWORD>(std::strtoul(arg.c_str(), nullptr, 10)));
  if (command == "menu") return CmdMenu(static_cast<DWORD>(std::strtoul(arg.c_str(), nullptr, 10)));
  if (command == "fits") return CmdFits(ParseHwnd(arg));
  if (command == "press") return CmdPress(ParseHwnd(arg));
  if (command == "close") return CmdClose(ParseHwnd(arg));
  return Error("unknown command");
}

}  // namespace

int wmain() {
  // Accessible objects come from other processes through COM; no window of ours needs a pump.
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
  std::string line;
  bool quit = false;
  while (!quit && std::getline(std::cin, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty()) continue;
    const std::string answer = Answer(line, &quit) + "\n";
    std::fwrite(answer.data(), 1, answer.size(), stdout);
    std::fflush(stdout);
  }
  return 0;
}
