// The startup sound: played from the package, then a pause of its length.
#include <gtest/gtest.h>

#include "app/startup_sound.h"
#include "app_package_builder.h"
#include "package/package_reader.h"
#include "support/fake_platform.h"

namespace velu::app {
namespace {

// Fixture for one startup-sound run. `fake` is declared before `session` on purpose: members
// initialize in declaration order, so `session` is built from an already constructed fake
// platform.
struct Sound {
  test::FakePlatform fake;
  session::Session session{fake.Get()};
  test::PackageBuilder builder;
  Sound() {
    builder.groups = {{"2024", "app"}};
    // The base package has one group and one script, so a package with no sound still scans Ok.
    // The `SilentFailures` case with no sound relies on this.
    builder.files = {{"app.jss", "%JawsScriptPath%\\", 0, 0, 0, "Script x\r\nEndScript"}};
    fake.ui.BuildMainWindow();
  }
  void AddSound(const std::string& wav) {
    // Putting the file in `kStartupSoundGroup` is what marks it as the startup sound. Calling this
    // twice adds two candidates, which `OnlyTheFirstSoundIsPlayed` uses.
    builder.files.push_back({"hello.wav", "%UserAppData%\\", package::kStartupSoundGroup, 0, 0, wav});
  }
  void Play() {
    fake.files.AddFile("C:\\Setup.exe", builder.Build());
    // ASSERT in a void helper only returns from `Play`. A failed scan therefore skips
    // `PlayStartupSound`, and the calling test continues without a played sound.
    ASSERT_EQ(package::ScanPackage(session.package, fake.files, session.log, "C:\\Setup.exe"),
              package::ScanResult::Ok);
    PlayStartupSound(session);
  }
};

TEST(AppStartupSound, PausesForTheSoundsLength) {
  Sound s;
  // The byte rate is 44100*4 = 176400 and the file is 88200 bytes, so the pause is
  // 88200*1000/176400 = 500 ms.
  const std::string wav = test::Wav(44100 * 4, 44100 * 4 / 2);  // half a second
  s.AddSound(wav);
  s.Play();
  ASSERT_EQ(s.fake.sound.played.size(), 1u);
  EXPECT_EQ(s.fake.sound.played[0], wav);
  EXPECT_EQ(s.fake.clock.sleeps, std::vector<std::uint32_t>{500});
}

TEST(AppStartupSound, PauseFromTheHeader) {
  struct Case {
    const char* what;
    std::string wav;
    std::uint32_t pause;
  };
  // The pause is the file's byte count times 1000 over the header's byte rate, for example
  // 2000*1000/1000 = 2000 ms. A zero or negative rate, a zero result (64*1000/100000 rounds down
  // to 0) or a file too short to hold the rate all fall back to 500 ms. A rate of 1 gives
  // 100,000,000 ms, which is clamped to `kMaxSoundPauseMs`.
  const std::vector<Case> cases = {
      {"byte rate 1000, 2000 bytes", test::Wav(1000, 2000), 2000},
      {"byte rate 0", test::Wav(0, 2000), 500},
      {"negative byte rate", test::Wav(0x80000000u, 2000), 500},
      {"rounds down to 0", test::Wav(100000, 64), 500},
      {"too short for a byte rate", test::Wav(1000, 30), 500},
      {"damaged byte rate of 1", test::Wav(1, 100000), kMaxSoundPauseMs},
      {"just under the cap", test::Wav(1000, 59999), 59999},
  };
  for (const Case& c : cases) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(c.wav.data());
    EXPECT_EQ(StartupSoundPause(bytes, c.wav.size()), c.pause) << c.what;
  }
  // A null buffer of length zero takes the same 500 ms fallback.
  EXPECT_EQ(StartupSoundPause(nullptr, 0), 500u);
}

TEST(AppStartupSound, OnlyTheFirstSoundIsPlayed) {
  Sound s;
  s.AddSound(test::Wav(1000, 300));
  s.AddSound(test::Wav(1000, 900));
  s.Play();
  ASSERT_EQ(s.fake.sound.played.size(), 1u);
  // `Wav`'s second argument is the whole file size: 300 bytes at rate 1000 is played as 300 bytes
  // and gives a 300 ms pause. The 900-byte second sound is ignored.
  EXPECT_EQ(s.fake.sound.played[0].size(), 300u);
  EXPECT_EQ(s.fake.clock.sleeps, std::vector<std::uint32_t>{300});
}

TEST(AppStartupSound, SilentFailures) {
  Sound none;
  none.Play();
  // With no sound file the audio device is never initialized.
  EXPECT_EQ(none.fake.sound.inits, 0);
  EXPECT_TRUE(none.fake.clock.sleeps.empty());

  Sound noDevice;
  noDevice.AddSound(test::Wav(1000, 2000));
  // If the device fails to initialize, nothing is played and there is no pause.
  noDevice.fake.sound.initSucceeds = false;
  noDevice.Play();
  EXPECT_TRUE(noDevice.fake.sound.played.empty());
  EXPECT_TRUE(noDevice.fake.clock.sleeps.empty());

  Sound unplayable;
  unplayable.AddSound(test::Wav(1000, 2000));
  // If playback fails, there is no pause for a sound that never played.
  unplayable.fake.sound.playSucceeds = false;
  unplayable.Play();
  EXPECT_TRUE(unplayable.fake.clock.sleeps.empty());

  Sound unreadable;
  unreadable.AddSound(test::Wav(1000, 2000));
  // These steps are done by hand instead of calling `Play`, so the read failure can be injected
  // after the scan succeeds. Only the later read of the sound bytes fails.
  unreadable.fake.files.AddFile("C:\\Setup.exe", unreadable.builder.Build());
  ASSERT_EQ(package::ScanPackage(unreadable.session.package, unreadable.fake.files, unreadable.session.log,
                                 "C:\\Setup.exe"),
            package::ScanResult::Ok);
  unreadable.fake.files.FailRead("C:\\Setup.exe");
  PlayStartupSound(unreadable.session);
  EXPECT_TRUE(unreadable.fake.sound.played.empty());
  EXPECT_TRUE(unreadable.fake.clock.sleeps.empty());
}

}  // namespace
}  // namespace velu::app
