// The package's welcome sound, played once before the window shows.
#pragma once

#include <cstdint>
#include <cstddef>

#include "platform/platform.h"
#include "session/session.h"

namespace velu::app {

// Used when the WAV header gives no usable byte rate.
inline constexpr std::uint32_t kDefaultSoundPauseMs = 500;
// A damaged header (a byte rate of 1, say) must not freeze the start for hours.
inline constexpr std::uint32_t kMaxSoundPauseMs = 60000;

// How long the `size` bytes of the WAV file at `wav` play: size * 1000 / byte rate (the int32 at
// offset 28 of the header), or kDefaultSoundPauseMs when that is not positive or the file is too
// short to hold it; at most kMaxSoundPauseMs.
std::uint32_t StartupSoundPause(const std::uint8_t* wav, std::size_t size);

// Plays the first file of the startup-sound group, if any, and waits for its length. Any
// failure (no sound device, a damaged file) is silent: the start goes on.
void PlayStartupSound(session::Session& session);

}  // namespace velu::app
