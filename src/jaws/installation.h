// The JAWS installations found on this computer: one entry per version and settings folder that
// holds at least one language folder, plus the "Choix d'un dossier" entry added by start-up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/texts.h"
#include "platform/platform.h"

namespace velu::jaws {

// Registry keys of the installed product (HKEY_LOCAL_MACHINE).
inline constexpr const char* kJawsKey = "SOFTWARE\\Freedom Scientific\\JAWS";
inline constexpr const char* kRuntimeKey = "SOFTWARE\\Freedom Scientific\\RunTime JAWS";
// Below this major version the settings live under the program folder and there is no RunTime.
inline constexpr std::int32_t kFirstAppDataVersion = 6;

enum class InstallationKind { UserSettings = 0, SharedSettings = 1, ChosenFolder = 2 };

// Every path ends with "\".
struct JawsInstallation {
  std::string name;           // as the version combo shows it
  std::string versionKey;     // the version's subkey name, such as "10.0"
  std::int32_t majorVersion = 0;
  std::string languages;      // language folders, each followed by "|"
  std::string language;       // the display name chosen on the target page
  std::string runtimePath;    // holds JfwKill.Exe; empty before version 6
  std::string installPath;    // the program folder (value "Target")
  std::string scriptBasePath;  // holds the language folders
  std::string destinationFolder;
  bool running = false;
  InstallationKind kind = InstallationKind::UserSettings;
};

// The subkey name at `index`, or "" when the key cannot be read or the index is past the end.
std::string ReadSubkeyName(platform::Registry& registry, platform::RegistryRoot root,
                           const std::string& keyPath, std::uint32_t index);
// A value's text, or "" on any failure.
std::string ReadRegistryString(platform::Registry& registry, platform::RegistryRoot root,
                               const std::string& keyPath, const std::string& valueName);
// The three-letter subfolders of `folder`, as spelled, each followed by "|"; "" when missing.
std::string ListLanguageFolders(platform::FileSystem& files, const std::string& folder);
// The number written by the decimal digits that begin the key; 0 when it begins otherwise.
std::int32_t MajorVersionOf(std::string_view versionKey);
// Highest major version first; equal versions keep their order.
void SortInstallations(std::vector<JawsInstallation>& list);

// Empties `list` and fills it from the registry and the settings folders; returns the number of
// entries found.
int DiscoverInstallations(std::vector<JawsInstallation>& list, platform::Registry& registry,
                          platform::FileSystem& files, platform::Shell& shell,
                          const core::Texts& texts = {});

// The pseudo-entry that lets the user name any folder.
JawsInstallation ChosenFolderEntry(const core::Texts& texts = {});

}  // namespace velu::jaws
