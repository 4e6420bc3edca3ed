#include "platform/win32/win32_instance.h"

namespace velu::win32 {

namespace {

struct WindowSearch {
  const std::wstring* title = nullptr;
  HWND found = nullptr;
};

BOOL CALLBACK MatchTitle(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<WindowSearch*>(parameter);
  // A window still hidden belongs to a copy that is starting or ending: showing it would reveal
  // a window not ready to be used.
  if (!::IsWindowVisible(window)) return TRUE;
  const int length = ::GetWindowTextLengthW(window);
  if (length < 0 || static_cast<std::size_t>(length) != search->title->size()) return TRUE;
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = ::GetWindowTextW(window, text.data(), length + 1);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  if (text == *search->title) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

platform::MutexResult Win32Instance::CreateNamedMutex(const std::string& name) {
  std::wstring wide;
  if (!WidenName(name, wide) || wide.empty()) return platform::MutexResult::Failed;
  UniqueHandle mutex(::CreateMutexW(nullptr, FALSE, wide.c_str()));
  const DWORD error = ::GetLastError();
  if (!mutex) {
    // A mutex made by another user's instance may exist without granting us access to it.
    return error == ERROR_ACCESS_DENIED ? platform::MutexResult::AlreadyExists
                                        : platform::MutexResult::Failed;
  }
  if (error == ERROR_ALREADY_EXISTS) return platform::MutexResult::AlreadyExists;
  mutex_ = std::move(mutex);
  return platform::MutexResult::Created;
}

void Win32Instance::ReleaseMutex() { mutex_.Reset(); }

std::uintptr_t Win32Instance::FindTopLevelWindow(const std::string& title) {
  // FindWindowW compares titles without regard to case; the title must match exactly.
  std::wstring wide;
  if (!WidenName(title, wide)) return 0;
  WindowSearch search;
  search.title = &wide;
  ::EnumWindows(MatchTitle, reinterpret_cast<LPARAM>(&search));
  return reinterpret_cast<std::uintptr_t>(search.found);
}

void Win32Instance::ShowTopLevelWindow(std::uintptr_t window, platform::WindowShow how) {
  HWND handle = reinterpret_cast<HWND>(window);
  if (handle == nullptr || !::IsWindow(handle)) return;
  // Asynchronous: the other copy may be busy (a compiler running) and must not hold this one.
  switch (how) {
    case platform::WindowShow::Hide: ::ShowWindowAsync(handle, SW_HIDE); break;
    case platform::WindowShow::Minimize: ::ShowWindowAsync(handle, SW_MINIMIZE); break;
    case platform::WindowShow::Restore: ::ShowWindowAsync(handle, SW_RESTORE); break;
  }
}

}  // namespace velu::win32
