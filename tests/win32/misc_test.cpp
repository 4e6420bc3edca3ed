/*
 * Checks the Windows backend's small services one by one: UTF-8 and UTF-16 conversion, MD5
 * digests, the local wall clock, WAV checking and playback, and downloads that fail. Each test
 * builds the backend object it needs and calls it directly, so no state passes between tests. The
 * sound tests share Wav, which builds a minimal PCM file in memory. The network test uses a
 * scratch folder to show that a failed download leaves no file behind.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "platform/win32/win32_base.h"
#include "platform/win32/win32_misc.h"
#include "test_support.h"

#include <mmsystem.h>

namespace velu::win32 {
namespace {

TEST(ConversionTest, Utf8AndUtf16RoundTrip) {
  const std::string text = "a \xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80";  // a é € and an emoji
  const std::wstring wide = Widen(text);
  EXPECT_EQ(wide, std::wstring(L"a \u00E9 \u20AC \U0001F600").substr(0, wide.size()));
  // Eight UTF-16 units: a, é, €, the three spaces, and two units for the emoji.
  EXPECT_EQ(wide.size(), 8u);  // the emoji takes a surrogate pair
  EXPECT_EQ(Narrow(wide), text);
  EXPECT_EQ(Narrow(L""), "");
  std::wstring name;
  // WidenName is the strict form for file names: it reports success and fills the output only for
  // text that converts cleanly.
  EXPECT_TRUE(WidenName("C:\\\xC3\xA9", name));
  EXPECT_EQ(name, L"C:\\\u00E9");
  // An embedded NUL is refused, since the name would end there for the system.
  EXPECT_FALSE(WidenName(std::string("a\0b", 3), name));
  EXPECT_FALSE(WidenName("bad \xC3", name));
  // Widen is lenient: the cut-off two-byte sequence that WidenName refused becomes one replacement
  // character, and the rest is kept.
  EXPECT_EQ(Widen("bad \xC3"), L"bad \uFFFD");
}

TEST(CryptoTest, Md5OfTheRfc1321Vectors) {
  const struct {
    std::string input;
    std::string digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  Win32Crypto crypto;
  for (const auto& c : cases) {
    EXPECT_EQ(crypto.Md5Hex(reinterpret_cast<const std::uint8_t*>(c.input.data()), c.input.size()),
              c.digest)
        << c.input;
  }
  // A null pointer with a zero length must hash as empty input, with no read through the pointer.
  EXPECT_EQ(crypto.Md5Hex(nullptr, 0), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(ClockTest, LocalNowIsTheLocalWallClockCountedAsUtc) {
  Win32Clock clock;
  const std::int64_t before = clock.LocalNow();
  // Independently: the C runtime's local time, turned back into seconds as if it were UTC.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ASSERT_EQ(localtime_s(&local, &now), 0);
  // _mkgmtime reads the local broken-down time as UTC. That gives the same "local time counted as
  // UTC" seconds that LocalNow is expected to return.
  const std::int64_t expected = _mkgmtime(&local);
  const std::int64_t after = clock.LocalNow();
  // The one-second slack on each side covers a seconds boundary that falls between the readings.
  EXPECT_LE(before, expected + 1);
  EXPECT_GE(after, expected - 1);
  EXPECT_GT(before, 1700000000);  // after 2023
}

TEST(ClockTest, SleepWaitsAtLeastAbout) {
  Win32Clock clock;
  const ULONGLONG start = ::GetTickCount64();
  clock.Sleep(100);
  // Waiting 80 ms rather than 100 leaves room for the tick counter's coarse steps.
  EXPECT_GE(::GetTickCount64() - start, 80u);
}

// Builds a 44-byte header and then dataBytes samples. Offsets used below: "WAVE" at 8, "fmt " at
// 12, the data size at 40.
std::vector<std::uint8_t> Wav(std::uint32_t dataBytes) {
  std::vector<std::uint8_t> wav;
  const auto put32 = [&wav](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) wav.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  const auto put16 = [&wav](std::uint16_t v) {
    wav.push_back(static_cast<std::uint8_t>(v));
    wav.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  const auto tag = [&wav](const char* id) { wav.insert(wav.end(), id, id + 4); };
  tag("RIFF");
  // The RIFF size counts everything after its own 8 bytes: 4 for "WAVE", 24 for the format chunk,
  // 8 for the data header, then the samples. Wav(800) gives 836.
  put32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  // 8000 samples a second, one channel, one byte each, so the byte rate is also 8000 and the block
  // alignment below is 1.
  put32(8000);
  put32(8000);
  put16(1);
  put16(8);
  tag("data");
  put32(dataBytes);
  // 128 is the midpoint of unsigned 8-bit PCM, so the sound is silence.
  wav.insert(wav.end(), dataBytes, 128);
  return wav;
}

TEST(SoundTest, OnlyWellFormedWavFilesArePlayed) {
  const std::vector<std::uint8_t> good = Wav(800);
  EXPECT_TRUE(IsWellFormedWav(good.data(), good.size()));
  std::vector<std::uint8_t> extra = good;
  extra.push_back(0);  // bytes after the RIFF chunk are ignored
  EXPECT_TRUE(IsWellFormedWav(extra.data(), extra.size()));
  // Sizes that point past the end, a missing format, another format.
  EXPECT_FALSE(IsWellFormedWav(good.data(), good.size() - 1));
  std::vector<std::uint8_t> longData = good;
  // The data size goes from 800 (0x320) to 0x3FF, which is 1023: 223 bytes more than the file
  // holds.
  longData[40] = 0xFF;  // data chunk size
  EXPECT_FALSE(IsWellFormedWav(longData.data(), longData.size()));
  std::vector<std::uint8_t> noFormat = good;
  // Turns the "fmt " tag at offset 12 into "xmt ", so no format chunk is found.
  noFormat[12] = 'x';
  EXPECT_FALSE(IsWellFormedWav(noFormat.data(), noFormat.size()));
  std::vector<std::uint8_t> notWave = good;
  notWave[8] = 'A';
  EXPECT_FALSE(IsWellFormedWav(notWave.data(), notWave.size()));
  EXPECT_FALSE(IsWellFormedWav(good.data(), 0));
  EXPECT_FALSE(IsWellFormedWav(nullptr, 100));

  Win32Sound sound;
  // PlayWav must refuse the malformed file itself, before any device is used.
  EXPECT_FALSE(sound.PlayWav(longData.data(), longData.size()));
}

TEST(SoundTest, PlaysOrFailsQuietlyWithoutADevice) {
  Win32Sound sound;
  const std::vector<std::uint8_t> wav = Wav(800);
  // The outcome depends on the machine. With no output device, Init and PlayWav must both fail,
  // and nothing more is checked.
  const bool device = ::waveOutGetNumDevs() > 0;
  EXPECT_EQ(sound.Init(), device);
  const bool played = sound.PlayWav(wav.data(), wav.size());
  if (!device) {
    EXPECT_FALSE(played);
  }
  // Playing again replaces the first sound; shutting down twice is harmless.
  sound.PlayWav(wav.data(), wav.size());
  sound.Shutdown();
  sound.Shutdown();
}

TEST(NetworkTest, FailedDownloadWritesNothing) {
  test::ScratchFolder scratch;
  Win32Network network;
  const std::string path = scratch.Path("version.qrn");
  // A local port, a scheme other than HTTP, and text that is no URL. Each must fail.
  EXPECT_FALSE(network.Download("http://127.0.0.1:9/VeLu-1.0.QRN", path, {}));
  EXPECT_FALSE(network.Download("ftp://127.0.0.1/VeLu-1.0.QRN", path, {}));
  EXPECT_FALSE(network.Download("not an address", path, {}));
  // No file of any name may remain, not even a partial one.
  EXPECT_EQ(test::ListNames(scratch.Folder()), "");
}

}  // namespace
}  // namespace velu::win32
