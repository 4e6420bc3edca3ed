// Waiting without freezing the window. While the program waits for a process, a download or
// the clock, the wizard window keeps painting and keeps answering other programs (a screen
// reader asking for its text or its accessible objects), but takes no user input: keys and
// clicks that arrive during the wait are dropped, so that nothing typed meanwhile runs once the
// wait is over. Everything stays on the one logic thread: the waits serve the thread's messages
// themselves, and the window procedures only queue events, so no handler ever runs re-entrantly.
#pragma once

#include "platform/win32/win32_base.h"

namespace velu::win32 {

class Waiter {
 public:
  virtual ~Waiter() = default;
  // Waits for `object` (or, when it is null, for the time only) as WaitForSingleObject does:
  // WAIT_OBJECT_0, WAIT_TIMEOUT or WAIT_FAILED. INFINITE waits without a time-out.
  virtual DWORD Wait(HANDLE object, DWORD timeoutMs) = 0;
};

// A wait that serves no messages: for programs without a window.
class PlainWaiter final : public Waiter {
 public:
  DWORD Wait(HANDLE object, DWORD timeoutMs) override;
};
Waiter& DefaultWaiter();

// True for the messages that carry the user's keyboard and mouse input.
bool IsUserInput(UINT message);

// The wait of a thread that owns windows: sent messages, paint, timers and posted messages are
// dispatched, user input is taken from the queue and dropped (also what is left when the wait
// ends).
DWORD WaitServingMessages(HANDLE object, DWORD timeoutMs);

}  // namespace velu::win32
