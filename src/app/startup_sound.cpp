/*
 * Finds the package's startup-sound file, plays it, and holds the start for about its playing
 * time. StartupSoundPause works out that time from the WAV header's byte rate and the file size.
 * PlayStartupSound goes through lookup, sound setup, byte loading and playback, and returns
 * quietly at the first step that fails.
 */
#include "app/startup_sound.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "package/extraction.h"

namespace velu::app {

std::uint32_t StartupSoundPause(const std::uint8_t* wav, std::size_t size) {
  constexpr std::size_t kByteRateOffset = 28;
  if (wav == nullptr || size < kByteRateOffset + 4) return kDefaultSoundPauseMs;
  // The four header bytes are read little-endian, so the bytes 0x10 0x27 0x00 0x00 give a byte
  // rate of 10000.
  const std::uint32_t raw = static_cast<std::uint32_t>(wav[kByteRateOffset]) |
                            static_cast<std::uint32_t>(wav[kByteRateOffset + 1]) << 8 |
                            static_cast<std::uint32_t>(wav[kByteRateOffset + 2]) << 16 |
                            static_cast<std::uint32_t>(wav[kByteRateOffset + 3]) << 24;
  // Reading the rate as signed makes a value with the top bit set negative, so it falls to the
  // default.
  const auto byteRate = static_cast<std::int32_t>(raw);
  if (byteRate <= 0) return kDefaultSoundPauseMs;
  // The size counts the whole file, header included: 44100 bytes at 88200 bytes a second give 500
  // ms. The 64-bit product keeps size * 1000 from overflowing.
  const std::int64_t pause = static_cast<std::int64_t>(size) * 1000 / byteRate;
  // A file shorter than one millisecond of sound rounds down to 0, for example 100 bytes at 200000
  // bytes a second, and gets the default.
  if (pause <= 0) return kDefaultSoundPauseMs;
  return static_cast<std::uint32_t>(std::min<std::int64_t>(pause, kMaxSoundPauseMs));
}

void PlayStartupSound(session::Session& session) {
  const std::vector<package::FileEntry>& files = session.package.files;
  const auto sound = std::find_if(files.begin(), files.end(), [](const package::FileEntry& f) {
    return f.group == package::kStartupSoundGroup;
  });
  if (sound == files.end()) return;
  // The device is set up only once a sound file exists, so a package without one never touches it.
  if (!session.sys.sound.Init()) return;
  const std::optional<std::vector<std::uint8_t>> wav =
      package::FileBytes(session.package, session.sys.files, session.log, *sound);
  if (!wav || !session.sys.sound.PlayWav(wav->data(), wav->size())) return;
  // The window is not shown yet: nothing waits for events meanwhile.
  session.sys.clock.Sleep(StartupSoundPause(wav->data(), wav->size()));
}

}  // namespace velu::app
