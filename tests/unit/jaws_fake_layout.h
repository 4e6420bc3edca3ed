// A simulated JAWS installation on the fake platform, shaped like the jawssim layout: registry
// keys with "Target" values, program folders holding the programs, user and shared settings
// folders with language subfolders.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/fake_platform.h"

namespace velu::test {

struct FakeJawsVersion {
  std::string versionKey;
  std::vector<std::string> userLanguages;    // folders under the per-user settings
  std::vector<std::string> sharedLanguages;  // folders under the all-users settings
  bool target = true;                        // a "Target" value under the JAWS key
  bool runtime = true;                       // a "RunTime JAWS" key (versions 6 and later)
};

inline std::string ProgramFolder(const std::string& versionKey) {
  return "C:\\Program Files\\Freedom Scientific\\JAWS\\" + versionKey + "\\";
}
inline std::string RuntimeFolder(const std::string& versionKey) {
  return "C:\\Program Files\\Freedom Scientific\\RunTime JAWS\\" + versionKey + "\\";
}

// Adds one version. Before version 6 the languages live in the program's SETTINGS folder (the
// user list is used, the shared one ignored).
inline void AddJawsVersion(FakePlatform& fake, const FakeJawsVersion& v) {
  using platform::RegistryRoot;
  const std::string key = "SOFTWARE\\Freedom Scientific\\JAWS\\" + v.versionKey;
  const std::string program = ProgramFolder(v.versionKey);
  const int major = std::atoi(v.versionKey.c_str());
  if (v.target) {
    fake.registry.SetValue(RegistryRoot::LocalMachine, key, "Target", program);
  } else {
    fake.registry.AddKey(RegistryRoot::LocalMachine, key);
  }
  for (const char* exe : {"jfw.exe", "scompile.exe"}) fake.files.AddFile(program + exe, "MZ program");
  if (major < 6) {
    for (const std::string& lang : v.userLanguages) fake.files.AddFolder(program + "SETTINGS\\" + lang);
    return;
  }
  if (v.runtime) {
    fake.registry.SetValue(RegistryRoot::LocalMachine,
                           "SOFTWARE\\Freedom Scientific\\RunTime JAWS\\" + v.versionKey, "Target",
                           RuntimeFolder(v.versionKey));
    fake.files.AddFile(RuntimeFolder(v.versionKey) + "JfwKill.Exe", "MZ program");
  }
  const std::string tail = "Freedom Scientific\\JAWS\\" + v.versionKey + "\\Settings\\";
  for (const std::string& lang : v.userLanguages) fake.files.AddFolder(fake.shell.appData + tail + lang);
  for (const std::string& lang : v.sharedLanguages) {
    fake.files.AddFolder(fake.shell.commonAppData + tail + lang);
    fake.files.AddFile(fake.shell.commonAppData + tail + lang + "\\Default.Jss", "; shared\r\n");
  }
}

}  // namespace velu::test
