// e2e_reader: what a screen reader hears of a program, read from another process as screen
// readers do. It hooks the focus events of one process out of context (SetWinEventHook) and,
// for each, asks the focused object through Active Accessibility (AccessibleObjectFromWindow,
// which sends the control WM_GETOBJECT) for its name, description and role, and also works out
// the name Windows gives a field from the label placed before it.
//
//   e2e_reader [PID]
//
// PID: the process whose events are read; 0 or none, every process (started before the
// program, so that its first focus is not missed).
//
// One JSON object a line on standard output (UTF-8), flushed after each:
//   {"ready": true}                            once the hook is in place
//   {"t": MS, "pid": P, "hwnd": H, "object": O, "child": C, "class": "...", "id": N, "text": "...",
//    "visible": B, "name": "..."|null, "description": "..."|null, "role": R|null,
//    "label": "..."|null}
// t: milliseconds since the reader started, when the event arrived; text: the first 1000
// characters of the window's text; name, description, role:
// what the object answers (null when it gives nothing); label: the text of the visible static
// control just before the window (Windows' rule for naming fields), null when there is none.
// The reader ends when its standard input ends or says "quit".
//
// Under Wine the standard objects name a control by its own window text and describe nothing;
// a name or description of the program's own comes through as it would on Windows.
#include <windows.h>
#include <oleacc.h>
#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "json_out.h"

namespace {

using velu::e2e::Quote;
using velu::e2e::ToUtf8;

std::wstring WindowText(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length) || length == 0) {
    return {};
  }
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                      2000, &copied);
  text.resize(static_cast<size_t>(copied));
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

// The text of the visible static control just before the window, without its access-key marker.
std::string Label(HWND window) {
  HWND previous = GetWindow(window, GW_HWNDPREV);
  if (previous == nullptr || lstrcmpiW(ClassOf(previous).c_str(), L"Static") != 0 || !IsWindowVisible(previous)) {
    return "null";
  }
  std::wstring text = WindowText(previous);
  const size_t amp = text.find(L'&');
  if (amp != std::wstring::npos) text.erase(amp, 1);
  return Quote(text);
}

struct Raw {
  ULONGLONG at;
  DWORD pid;
  HWND window;
  LONG object;
  LONG child;
};

std::vector<Raw> g_pending;
ULONGLONG g_start = 0;

void CALLBACK OnFocus(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  g_pending.push_back({GetTickCount64() - g_start, pid, window, object, child});
}

std::string Text(IAccessible* object, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*), LONG child) {
  VARIANT id;
  VariantInit(&id);
  id.vt = VT_I4;
  id.lVal = child;
  BSTR text = nullptr;
  if (FAILED((object->*get)(id, &text)) || text == nullptr) return "null";
  std::string out = Quote(std::wstring(text, SysStringLen(text)));
  SysFreeString(text);
  return out;
}

std::string Role(IAccessible* object, LONG child) {
  VARIANT id, role;
  VariantInit(&id);
  VariantInit(&role);
  id.vt = VT_I4;
  id.lVal = child;
  if (FAILED(object->get_accRole(id, &role))) return "null";
  std::string out = role.vt == VT_I4 ? std::to_string(role.lVal) : "null";
  VariantClear(&role);
  return out;
}

void Report(const Raw& raw) {
  std::string name = "null", description = "null", role = "null";
  IAccessible* object = nullptr;
  if (raw.object == OBJID_CLIENT &&
      SUCCEEDED(AccessibleObjectFromWindow(raw.window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                           reinterpret_cast<void**>(&object))) &&
      object != nullptr) {
    name = Text(object, &IAccessible::get_accName, raw.child);
    description = Text(object, &IAccessible::get_accDescription, raw.child);
    role = Role(object, raw.child);
    object->Release();
  }
  std::string line = "{\"t\":" + std::to_string(raw.at) + ",\"pid\":" + std::to_string(raw.pid) +
                     ",\"hwnd\":" + std::to_string(reinterpret_cast<uintptr_t>(raw.window)) +
                     ",\"object\":" + std::to_string(raw.object) + ",\"child\":" + std::to_string(raw.child) +
                     ",\"class\":" + Quote(ClassOf(raw.window)) +
                     ",\"id\":" + std::to_string(static_cast<uint32_t>(GetDlgCtrlID(raw.window))) +
                     ",\"text\":" + Quote(WindowText(raw.window).substr(0, 1000)) +
                     ",\"visible\":" + (IsWindowVisible(raw.window) ? "true" : "false") + ",\"name\":" + name +
                     ",\"description\":" + description + ",\"role\":" + role + ",\"label\":" + Label(raw.window) +
                     "}\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  const DWORD pid = argc > 1 ? static_cast<DWORD>(std::wcstoul(argv[1], nullptr, 10)) : 0;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  g_start = GetTickCount64();
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, OnFocus, pid, 0,
                                       WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
  if (hook == nullptr) {
    std::fputs("SetWinEventHook failed\n", stderr);
    return 1;
  }
  const DWORD thread = GetCurrentThreadId();
  std::thread input([thread] {
    std::string line;
    while (std::getline(std::cin, line)) {
      if (line.rfind("quit", 0) == 0) break;
    }
    PostThreadMessageW(thread, WM_QUIT, 0, 0);
  });
  input.detach();
  std::fputs("{\"ready\":true}\n", stdout);
  std::fflush(stdout);

  // Events are taken from the hook as they come and asked about in order: asking goes through
  // COM, whose calls let more events in meanwhile.
  MSG message;
  bool quit = false;
  while (!quit) {
    MsgWaitForMultipleObjectsEx(0, nullptr, 100, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) quit = true;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    while (!g_pending.empty()) {
      const Raw raw = g_pending.front();
      g_pending.erase(g_pending.begin());
      Report(raw);
    }
  }
  UnhookWinEvent(hook);
  CoUninitialize();
  return 0;
}
