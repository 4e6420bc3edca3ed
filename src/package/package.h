// The package appended to the installer: its description, script groups and file table, as
// read from the executable, and the two buffers that extraction works in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/texts.h"

namespace velu::package {

// Package flag bits.
namespace package_flags {
inline constexpr std::int32_t RestartJawsDefault = 0x01;
inline constexpr std::int32_t OfferVersionCheck = 0x02;
inline constexpr std::int32_t CheckVersionAtStart = 0x08;
inline constexpr std::int32_t Certified = 0x20;
// The wizard's language as the author chose it (InstallerLanguage): neither bit is French, as
// every package made before the choice existed; "auto" follows Windows' display language.
inline constexpr std::int32_t InstallerLanguageAuto = 0x100;
inline constexpr std::int32_t InstallerLanguageEnglish = 0x200;
}  // namespace package_flags

// FileEntry flag bits.
namespace file_flags {
inline constexpr std::int32_t Optional = 0x004;
inline constexpr std::int32_t AssociateDefaultJss = 0x010;
inline constexpr std::int32_t Compile = 0x020;
// The user's two refusals, which velupack never stores: they live in the choices
// (session::FileChoice); a record carrying one has it preselected.
inline constexpr std::int32_t AssociationRefused = 0x080;
inline constexpr std::int32_t CompileRefused = 0x100;
inline constexpr std::int32_t Protected = 0x800;
}  // namespace file_flags

inline constexpr std::int32_t kStartupSoundGroup = -2;

// Texts are UTF-8 here (converted once from the package's Windows-1252).
struct PackageInfo {
  std::int32_t creationDate = 0;  // seconds since 1970, local
  std::string applicationName, applicationVersion, recommendedWith, recommendedJaws;
  std::string scriptName, scriptVersion, author, contact, authorSite, applicationSite;
  std::string creationLabel, updateSiteUrl;
  std::int32_t packageFlags = 0;
  std::string passwordHash, reserved, comments;
};

struct ScriptGroup {
  std::string name;   // the JAWS version label, shown as "Jaws " + name
  std::string alias;  // application names separated by ";"
};

struct FileEntry {
  std::string name;
  std::string destination;  // a folder template beginning with a folder macro, ending with "\"
  std::int32_t group = 0;   // index of its ScriptGroup; kStartupSoundGroup for the startup sound
  std::int32_t compileOrder = 0;
  std::int32_t size = 0;        // unpacked
  std::int32_t packedSize = 0;  // stored bytes; equal to size: stored scrambled, else JCALG1
  std::int32_t flags = 0;
  std::int64_t dataOffset = 0;  // position of the stored bytes in the executable
  std::string language = {};    // the JAWS language it is made for ("deu"), "" for every language

  bool Has(std::int32_t flag) const { return (flags & flag) != 0; }
};

struct Package {
  PackageInfo info;
  std::vector<ScriptGroup> groups;
  std::vector<FileEntry> files;
  std::string executablePath;            // where the stored bytes are read from
  std::vector<std::uint8_t> fileBuffer;  // the last file extracted (its first `size` bytes)
  std::vector<std::uint8_t> packedBuffer;
  bool unlocked = false;                 // the package password was given
};

// The wizard's language the author chose: French without either bit; "auto" wins over English
// should a package carry both (velupack writes at most one).
inline core::LanguageChoice InstallerLanguageOf(const PackageInfo& info) {
  if ((info.packageFlags & package_flags::InstallerLanguageAuto) != 0) return core::LanguageChoice::Auto;
  if ((info.packageFlags & package_flags::InstallerLanguageEnglish) != 0) return core::LanguageChoice::English;
  return core::LanguageChoice::French;
}

// The name of script group `index`, or "" when the package has no such group.
inline std::string GroupName(const Package& package, std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= package.groups.size()) return {};
  return package.groups[static_cast<std::size_t>(index)].name;
}

}  // namespace velu::package
