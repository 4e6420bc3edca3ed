/*
 * A streambuf for standard output or error on Windows: output collects in pending_, and Write
 * sends it on as raw bytes through WriteFile or, for a console, decoded to UTF-16 through
 * WriteConsoleW. A full buffer and sync write without final, so a cut UTF-8 sequence waits for its
 * rest; Finish, also run by the destructor, writes everything.
 */
#include "console_win32.h"

#include <windows.h>

#include <algorithm>

#include "console_text.h"

namespace velu::velupack {

namespace {

// Bytes kept before they are written: one write per line or so, not one per character.
constexpr std::size_t kBufferBytes = 8192;
// Characters per WriteConsoleW call: older consoles refuse very long writes.
constexpr std::size_t kConsoleChunk = 8192;

}  // namespace

StandardStream::StandardStream(unsigned long which) : handle_(::GetStdHandle(which)), console_(false) {
  DWORD mode = 0;
  // GetConsoleMode succeeds only for a console handle, so a file or pipe takes the byte path.
  console_ = handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle_, &mode);
}

StandardStream::~StandardStream() { Finish(); }

bool StandardStream::Finish() { return Write(true); }

StandardStream::int_type StandardStream::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  pending_ += traits_type::to_char_type(c);
  if (pending_.size() >= kBufferBytes && !Write(false)) return traits_type::eof();
  return c;
}

std::streamsize StandardStream::xsputn(const char* s, std::streamsize n) {
  pending_.append(s, static_cast<std::size_t>(n));
  if (pending_.size() >= kBufferBytes && !Write(false)) return 0;
  return n;
}

int StandardStream::sync() { return Write(false) ? 0 : -1; }

bool StandardStream::Write(bool final) {
  if (pending_.empty()) return true;
  if (!console_) {
    std::size_t done = 0;
    while (done < pending_.size()) {
      DWORD written = 0;
      // At most 1 MiB per WriteFile call; a partial write loops on from where it stopped.
      const auto size = static_cast<DWORD>(std::min<std::size_t>(pending_.size() - done, 1u << 20));
      if (!::WriteFile(handle_, pending_.data() + done, size, &written, nullptr) || written == 0) {
        // What was written leaves the buffer; the rest stays for a later Write.
        pending_.erase(0, done);
        return false;
      }
      done += written;
    }
    pending_.clear();
    return true;
  }
  std::u16string text;
  // Only the bytes decoded are erased: a cut UTF-8 tail stays in pending_ for the next call.
  const std::size_t taken = DecodeForConsole(pending_, final, text);
  pending_.erase(0, taken);
  for (std::size_t done = 0; done < text.size();) {
    std::size_t size = std::min(text.size() - done, kConsoleChunk);
    // A surrogate pair stays in one call.
    if (done + size < text.size() && text[done + size - 1] >= 0xD800 && text[done + size - 1] <= 0xDBFF) --size;
    DWORD written = 0;
    if (!::WriteConsoleW(handle_, text.data() + done, static_cast<DWORD>(size), &written, nullptr) || written == 0)
      return false;
    done += written;
  }
  return true;
}

}  // namespace velu::velupack
