/*
 * Provides two ways of waiting: a plain one that blocks the thread, and one that keeps serving the
 * thread's queue while dropping keyboard and mouse input. WaitServingMessages loops on
 * MsgWaitForMultipleObjectsEx with the time left and serves what arrives. It flushes queued input
 * before it returns, whatever the result.
 */
#include "platform/win32/win32_wait.h"

namespace velu::win32 {

DWORD PlainWaiter::Wait(HANDLE object, DWORD timeoutMs) {
  if (object == nullptr) {
    ::Sleep(timeoutMs);
    return WAIT_TIMEOUT;
  }
  return ::WaitForSingleObject(object, timeoutMs);
}

Waiter& DefaultWaiter() {
  static PlainWaiter waiter;
  return waiter;
}

bool IsUserInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) || message == WM_INPUT;
}

namespace {

// Serves what is queued now; user input is dropped.
void ServeQueuedMessages() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // Stops at WM_QUIT, leaving anything queued behind it for later.
    if (message.message == WM_QUIT) {
      // Not ours to consume: the loop that asked for it must still see it.
      ::PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    if (IsUserInput(message.message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

void DropQueuedInput() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT)) {
    if (IsUserInput(message.message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

}  // namespace

DWORD WaitServingMessages(HANDLE object, DWORD timeoutMs) {
  const ULONGLONG start = ::GetTickCount64();
  const DWORD count = object != nullptr ? 1 : 0;
  for (;;) {
    DWORD remaining = INFINITE;
    if (timeoutMs != INFINITE) {
      const ULONGLONG elapsed = ::GetTickCount64() - start;
      // Time left, clamped at zero: a 500 ms wait after 620 ms passes 0, so the next call only
      // polls.
      remaining = elapsed >= timeoutMs ? 0 : static_cast<DWORD>(timeoutMs - elapsed);
    }
    // MWMO_INPUTAVAILABLE wakes the wait even for input that was seen but left queued, so unread
    // input cannot keep it blocked.
    const DWORD result = ::MsgWaitForMultipleObjectsEx(count, count != 0 ? &object : nullptr,
                                                       remaining, QS_ALLINPUT,
                                                       MWMO_INPUTAVAILABLE);
    // An index just past the objects means messages arrived; with no object, WAIT_OBJECT_0 itself
    // means that.
    if (result == WAIT_OBJECT_0 + count) {
      ServeQueuedMessages();
      if (remaining != 0) continue;
      // Time is up while messages kept coming: the object decides.
      DropQueuedInput();
      return count != 0 ? ::WaitForSingleObject(object, 0) : WAIT_TIMEOUT;
    }
    DropQueuedInput();
    if (result == WAIT_OBJECT_0 && count != 0) return WAIT_OBJECT_0;
    if (result == WAIT_TIMEOUT) return WAIT_TIMEOUT;
    return WAIT_FAILED;
  }
}

}  // namespace velu::win32
