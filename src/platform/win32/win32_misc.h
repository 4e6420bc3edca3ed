// The small facilities: clock, MD5, sound and HTTP download. Sound and download take winmm and
// winhttp from System32 at first use (see win32_system_dll.h).
#pragma once

#include <vector>

#include "platform/platform.h"
#include "platform/win32/win32_wait.h"

namespace velu::win32 {

class Win32Clock final : public platform::Clock {
 public:
  // Pauses go through `waiter` (the window's, once there is one).
  void SetWaiter(Waiter& waiter) { waiter_ = &waiter; }
  std::int64_t LocalNow() override;
  std::uint64_t MonotonicMs() override { return ::GetTickCount64(); }
  void Sleep(std::uint32_t milliseconds) override;

 private:
  Waiter* waiter_ = &DefaultWaiter();
};

// MD5 through the CryptoAPI's base provider (no key container needed).
class Win32Crypto final : public platform::Crypto {
 public:
  std::string Md5Hex(const std::uint8_t* data, std::size_t length) override;
};

// WAV playback with PlaySoundW from memory. The bytes are checked first (PlaySoundW trusts the
// sizes written in the file and could read past the buffer) and kept alive while they play.
class Win32Sound final : public platform::Sound {
 public:
  ~Win32Sound() override;
  bool Init() override;
  bool PlayWav(const std::uint8_t* data, std::size_t length) override;
  void Shutdown() override;

 private:
  std::vector<std::uint8_t> playing_;
};

// True when the bytes are a RIFF/WAVE file whose every chunk up to "data" lies inside them.
bool IsWellFormedWav(const std::uint8_t* data, std::size_t length);

// How a download finds the user's proxy.
enum class ProxyLookup {
  Automatic,     // Windows' own lookup where it offers one (8.1 and later), else UserSettings
  UserSettings,  // the user's Internet settings and the machine's WinHTTP proxy, as on Windows 7
};

// HTTP/1.1 GET with WinHTTP, through the user's proxy, within the caller's limits; the answer is
// kept in memory and written with the safe write.
class Win32Network final : public platform::Network {
 public:
  explicit Win32Network(ProxyLookup proxyLookup = ProxyLookup::Automatic)
      : proxyLookup_(proxyLookup) {}
  // The wait for a download goes through `waiter` (the window's, once there is one).
  void SetWaiter(Waiter& waiter) { waiter_ = &waiter; }
  bool Download(const std::string& url, const std::string& path,
                const platform::DownloadLimits& limits) override;

 private:
  ProxyLookup proxyLookup_;
  Waiter* waiter_ = &DefaultWaiter();
};

}  // namespace velu::win32
