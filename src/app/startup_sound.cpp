#include "app/startup_sound.h"

#include <algorithm>
#include <vector>

#if __has_include("package/extraction.h")
#include "package/extraction.h"
#define VELU_HAS_EXTRACTION 1
#endif

namespace velu::app {

std::uint32_t StartupSoundPause(const std::uint8_t* wav, std::size_t size) {
  constexpr std::size_t kByteRateOffset = 28;
  if (wav == nullptr || size < kByteRateOffset + 4) return kDefaultSoundPauseMs;
  const std::uint32_t raw = static_cast<std::uint32_t>(wav[kByteRateOffset]) |
                            static_cast<std::uint32_t>(wav[kByteRateOffset + 1]) << 8 |
                            static_cast<std::uint32_t>(wav[kByteRateOffset + 2]) << 16 |
                            static_cast<std::uint32_t>(wav[kByteRateOffset + 3]) << 24;
  const auto byteRate = static_cast<std::int32_t>(raw);
  if (byteRate <= 0) return kDefaultSoundPauseMs;
  const std::int64_t pause = static_cast<std::int64_t>(size) * 1000 / byteRate;
  if (pause <= 0) return kDefaultSoundPauseMs;
  return static_cast<std::uint32_t>(std::min<std::int64_t>(pause, kMaxSoundPauseMs));
}

void PlayStartupSound(wizard::Installer& installer) {
  const std::vector<package::FileEntry>& files = installer.package.files;
  const auto sound = std::find_if(files.begin(), files.end(), [](const package::FileEntry& f) {
    return f.group == package::kStartupSoundGroup;
  });
  if (sound == files.end()) return;
  if (!installer.sys.sound.Init()) return;
#ifdef VELU_HAS_EXTRACTION
  if (!package::ExtractFile(installer.package, installer.sys.files, installer.log, &*sound, "", true))
    return;
#else
  return;
#endif
  const std::vector<std::uint8_t>& buffer = installer.package.fileBuffer;
  const std::size_t size = std::min(buffer.size(), static_cast<std::size_t>(std::max(sound->size, 0)));
  if (!installer.sys.sound.PlayWav(buffer.data(), size)) return;
  // The window is not shown yet: nothing waits for events meanwhile.
  installer.sys.clock.Sleep(StartupSoundPause(buffer.data(), size));
}

}  // namespace velu::app
