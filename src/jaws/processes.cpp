/*
 * Finds a running process by the name of its executable, and uses the folder of the running
 * jfw.exe to mark which listed JAWS installation is the running one. FindProcess turns the wanted
 * names into a braced list and looks up each snapshot entry's lowered file name in it.
 * DetectRunningJaws passes the id it finds to ProcessImageFolder, then compares that folder with
 * each entry's install path.
 */
#include "jaws/processes.h"

#include "core/text.h"
#include "jaws/programs.h"

namespace velu::jaws {

std::uint32_t FindProcess(platform::Processes& processes, std::string_view names) {
  std::string wanted = text::LowerUtf8(text::Trim(names));
  if (wanted.empty()) return 0;
  // A single name such as "jfw.exe" becomes "{jfw.exe}". Each candidate is then searched as
  // "{name}", so "{jfw.exe}" is not found inside "{ajfw.exe}".
  if (wanted.front() != '{') wanted.insert(wanted.begin(), '{');
  if (wanted.back() != '}') wanted.push_back('}');
  for (const platform::ProcessEntry& process : processes.Snapshot()) {
    const std::string name(text::FileNamePart(process.exeName));
    if (name.empty()) continue;
    if (wanted.find("{" + text::LowerUtf8(name) + "}") != std::string::npos) return process.id;
  }
  return 0;
}

std::string ProcessImageFolder(platform::Processes& processes, std::uint32_t processId) {
  if (processId == 0) return {};
  return std::string(text::Trim(processes.ImageFolder(processId)));
}

std::string DetectRunningJaws(std::vector<JawsInstallation>& list, platform::Processes& processes,
                              const core::Texts& texts) {
  std::string folder = text::LowerUtf8(ProcessImageFolder(processes, FindProcess(processes, "jfw.exe")));
  if (folder.empty()) return {};
  // Both sides are compared with a final backslash, so a folder returned as "c:\jaws" still
  // matches an install path of "c:\jaws\".
  if (folder.back() != '\\') folder.push_back('\\');
  std::string runningVersion;
  for (JawsInstallation& entry : list) {
    // A version without a program folder ("\") is never the running one.
    if (entry.kind == InstallationKind::ChosenFolder || !IsAbsoluteProgramPath(entry.installPath))
      continue;
    if (text::LowerUtf8(entry.installPath) != folder) continue;
    entry.running = true;
    entry.name += texts(core::Text::InstallationRunning);
    // The loop does not break. When several entries share the folder, every one of them is marked,
    // and the last one's version is returned.
    runningVersion = text::Dec(entry.majorVersion);
  }
  return runningVersion;
}

}  // namespace velu::jaws
