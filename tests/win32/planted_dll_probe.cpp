// The backend side of the planted-DLL test: starts as VeLu.exe does, then plays a sound, downloads
// a file and loads the DLLs the window needs (the accessibility DLL included), all through the
// real backend.
//   planted_dll_probe.exe URL TARGET
// Prints one line per step; exit code 0 when the download arrived and every DLL was found.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/win32_base.h"
#include "platform/win32/win32_misc.h"
#include "platform/win32/win32_system_dll.h"

#include <commctrl.h>
#include <oleacc.h>

namespace {

// 0.1 s of silence, 8-bit mono at 8000 Hz.
std::vector<std::uint8_t> SilentWav() {
  constexpr std::uint32_t kSamples = 800;
  std::vector<std::uint8_t> wav;
  const auto put = [&wav](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  const auto tag = [&wav](const char* id) { wav.insert(wav.end(), id, id + 4); };
  tag("RIFF");
  put(36 + kSamples, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);  // PCM
  put(1, 2);  // mono
  put(8000, 4);
  put(8000, 4);
  put(1, 2);
  put(8, 2);
  tag("data");
  put(kSamples, 4);
  wav.insert(wav.end(), kSamples, 128);
  return wav;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  using namespace velu::win32;
  RestrictDllSearchToSystem();
  if (argc != 3) {
    std::printf("usage: planted_dll_probe URL TARGET\n");
    return 2;
  }
  bool ok = true;

  Win32Sound sound;
  const bool device = sound.Init();
  const std::vector<std::uint8_t> wav = SilentWav();
  const bool played = sound.PlayWav(wav.data(), wav.size());
  sound.Shutdown();
  std::printf("sound: device %s, played %s\n", device ? "yes" : "no", played ? "yes" : "no");

  Win32Network network;
  const bool downloaded = network.Download(Narrow(argv[1]), Narrow(argv[2]), {});
  std::printf("download: %s\n", downloaded ? "done" : "failed");
  ok = ok && downloaded;

  // What the window takes: the common controls, and the Rich Edit control from either DLL.
  const SystemDll comctl32(L"comctl32.dll");
  const auto initControls = VELU_SYSTEM_FUNCTION(comctl32, InitCommonControlsEx);
  INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_STANDARD_CLASSES};
  const bool controls = initControls != nullptr && initControls(&classes);
  std::printf("comctl32.dll: %s\n", controls ? "classes registered" : "failed");
  ok = ok && controls;
  for (const wchar_t* name : {L"msftedit.dll", L"riched20.dll"}) {
    const SystemDll richEdit(name);
    const bool found = richEdit.Find<void()>("CreateTextServices") != nullptr;
    std::printf("%ls: %s\n", name, found ? "loaded" : "missing");
    ok = ok && found;
  }
  // What names the window's text areas for a screen reader.
  const SystemDll oleacc(L"oleacc.dll");
  const bool accessibility = VELU_SYSTEM_FUNCTION(oleacc, CreateStdAccessibleObject) != nullptr;
  std::printf("oleacc.dll: %s\n", accessibility ? "loaded" : "missing");
  ok = ok && accessibility;
  return ok ? 0 : 1;
}
