/*
 * Builds the list of JAWS installations from the registry and the settings folders on disk.
 * DiscoverInstallations reads the version subkeys of kJawsKey by index until a name comes back
 * empty. For each version it derives the program folder and a settings base, plus a runtime path
 * from version 6 on. It then adds a user-settings entry, and from version 6 on a shared-settings
 * entry, each only when its settings folder holds three-character subfolders. The registry helpers
 * turn every failure into an empty string, which stops the enumeration or leaves a path empty. The
 * finished list is sorted highest version first.
 */
#include "jaws/installation.h"

#include <algorithm>
#include <limits>

#include "core/macros.h"

namespace velu::jaws {

using platform::RegistryRoot;

std::string ReadSubkeyName(platform::Registry& registry, RegistryRoot root,
                           const std::string& keyPath, std::uint32_t index) {
  // Failure and the end of the list both give "", so an empty name ends DiscoverInstallations'
  // loop.
  return registry.SubkeyName(root, keyPath, index).value_or(std::string());
}

std::string ReadRegistryString(platform::Registry& registry, RegistryRoot root,
                               const std::string& keyPath, const std::string& valueName) {
  std::string value = registry.ReadString(root, keyPath, valueName).value_or(std::string());
  // Only terminators go: a value stored without one keeps its last character.
  while (!value.empty() && value.back() == '\0') value.pop_back();
  return value;
}

namespace {

// Characters, not bytes: names are UTF-8 here.
std::size_t CharacterCount(std::string_view utf8) {
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "fra" counts 3, and a
  // two-byte accented letter counts 1.
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

std::string ListLanguageFolders(platform::FileSystem& files, const std::string& folder) {
  std::string languages;
  for (const platform::FolderEntry& entry : files.ListFolder(folder)) {
    // Only folders of exactly three characters are kept: "enu" is listed, "Lang" is not.
    if (entry.isFolder && CharacterCount(entry.name) == 3) languages += entry.name + "|";
  }
  return languages;
}

std::int32_t MajorVersionOf(std::string_view versionKey) {
  std::int64_t value = 0;
  for (const char c : versionKey) {
    // Stops at the first non-digit: "10.0" gives 10, "v10" gives 0.
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    // A silly key cannot overflow the number; it simply sorts first.
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(value);
}

void SortInstallations(std::vector<JawsInstallation>& list) {
  // Descending: versions 9, 11, 10 become 11, 10, 9. A version's user entry stays before its
  // shared entry because it was pushed first.
  std::stable_sort(list.begin(), list.end(), [](const JawsInstallation& a, const JawsInstallation& b) {
    return a.majorVersion > b.majorVersion;
  });
}

int DiscoverInstallations(std::vector<JawsInstallation>& list, platform::Registry& registry,
                          platform::FileSystem& files, platform::Shell& shell, const core::Texts& texts) {
  list.clear();
  const std::string userAppData = core::SpecialFolder(shell, platform::SpecialFolderId::AppData);
  const std::string commonAppData =
      core::SpecialFolder(shell, platform::SpecialFolderId::CommonAppData);
  const std::string root = kJawsKey;
  for (std::uint32_t index = 0;; ++index) {
    const std::string versionKey = ReadSubkeyName(registry, RegistryRoot::LocalMachine, root, index);
    if (versionKey.empty()) break;
    JawsInstallation entry;
    entry.versionKey = versionKey;
    entry.majorVersion = MajorVersionOf(versionKey);
    entry.installPath = core::WithTrailingSeparator(
        ReadRegistryString(registry, RegistryRoot::LocalMachine, root + "\\" + versionKey, "Target"));
    // From version 6 the settings live in the application data folders, not under the program
    // folder.
    const bool appDataSettings = entry.majorVersion >= kFirstAppDataVersion;
    if (!appDataSettings) {
      entry.scriptBasePath = entry.installPath + "SETTINGS\\";
    } else {
      // Without its application data folder there are no such settings to list (never a
      // folder below the current one).
      if (!userAppData.empty())
        entry.scriptBasePath = userAppData + "Freedom Scientific\\JAWS\\" + versionKey + "\\Settings\\";
      entry.runtimePath = core::WithTrailingSeparator(ReadRegistryString(
          registry, RegistryRoot::LocalMachine, std::string(kRuntimeKey) + "\\" + versionKey, "Target"));
    }
    // An empty base path leaves no languages, so no user entry is added.
    if (!entry.scriptBasePath.empty()) entry.languages = ListLanguageFolders(files, entry.scriptBasePath);
    if (!entry.languages.empty()) {
      // The copy keeps the version, program and runtime paths; only its name and kind change.
      JawsInstallation user = entry;
      user.name = texts(core::Text::InstallationUserSettings, versionKey);
      user.kind = InstallationKind::UserSettings;
      list.push_back(std::move(user));
    }
    // The shared entry reuses the program and runtime paths but lists its own folder below the
    // common application data.
    if (appDataSettings && !commonAppData.empty()) {
      JawsInstallation shared = entry;
      shared.scriptBasePath =
          commonAppData + "Freedom Scientific\\JAWS\\" + versionKey + "\\Settings\\";
      shared.languages = ListLanguageFolders(files, shared.scriptBasePath);
      if (!shared.languages.empty()) {
        shared.name = texts(core::Text::InstallationSharedSettings, versionKey);
        shared.kind = InstallationKind::SharedSettings;
        list.push_back(std::move(shared));
      }
    }
  }
  SortInstallations(list);
  // May be 0 when no version key or settings folder qualifies.
  return static_cast<int>(list.size());
}

// Every path stays empty; the user supplies the folder later.
JawsInstallation ChosenFolderEntry(const core::Texts& texts) {
  JawsInstallation entry;
  entry.name = texts(core::Text::ChosenFolderName);
  entry.kind = InstallationKind::ChosenFolder;
  return entry;
}

}  // namespace velu::jaws
