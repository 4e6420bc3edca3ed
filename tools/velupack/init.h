// velupack init: a starter manifest for a folder of scripts (a script repository, as its author
// keeps it), which builds once the author has filled in the application's name.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velu::velupack {

// A kind of file JAWS reads from a settings folder: its extension (lower case, with the dot).
struct JawsFileKind {
  const char* extension;
  const char* what;
};
// Every kind init packs, in the order the README lists them.
std::span<const JawsFileKind> JawsFileKinds();
// The kind of a file by its name (case disregarded), or nullptr.
const JawsFileKind* JawsFileKindOf(std::string_view fileName);

// The group Name a folder named like a JAWS version stands for, or nullopt: "2024", "Jaws 2024",
// "JAWS2020", "jaws_2022", "JFW 2019" give the version ("2024"); "2020-2023", "2020 to 2023",
// "Jaws 2020_2023" a range ("2020-2023", rising); "2024+" the version and later; the versions
// before the years are 10 to 18 ("Jaws 17", "13.0"). Case disregarded.
std::optional<std::string> JawsVersionGroupName(std::string_view folderName);

// The version a script's header comment gives ("; Version 1.2 - ...", "; Script version: 2.0b"),
// or "": the first such line among the comment and blank lines that open the script.
std::string ScriptVersionFromHeader(std::string_view script);

// What init guessed, for the summary it prints.
struct StarterSummary {
  struct Group {
    std::string name;
    std::vector<std::string> folders;  // the folders it comes from; none: the whole folder
  };
  std::vector<Group> groups;
  int files = 0;                       // [File] records
  std::vector<std::string> languages;  // codes, sorted
  std::vector<std::string> keptFolders;   // sub-folders kept below the destination, as "docs\\sub"
  // Paths below the folder init reads, "/" between folders.
  std::vector<std::string> sounds;   // startup sound candidates (commented out)
  std::vector<std::string> leftOut;  // a folder left out whole ends with "/"
  int leftOutFiles = 0, leftOutFolders = 0;
  std::string scriptName, scriptNameFrom;  // a suggestion and the script it comes from
  std::string scriptVersion;               // from that script's header
};

// The manifest text for the scripts under `folder`, to be saved at `manifestPath` (Source paths
// are relative to its folder; the manifest itself is left out).
// - Only the files JawsFileKinds() names become [File]s (Compile on .jss scripts,
//   AssociateDefaultJss on *.velumerge.jss merge files; a .jsb beside its .jss is left out: the
//   installer compiles the source). .wav files are startup sound candidates, commented out.
//   Everything else, and hidden and version-control folders whole, is left out and listed in
//   comments at the end.
// - Each top folder named like a JAWS version is a group (newest first) with its JAWS files;
//   without one, the whole folder is one group. Files outside them go to every group.
// - A folder named by a JAWS language code ("deu/", or "lang/deu/"), at the top or at the top of
//   a group's folder, holds files of that language: they get `Language = deu` and the
//   destination of what lies below that folder. Any other folder is kept below the
//   destination, said in a comment.
// - ScriptName is the main script's name when there is one (the only .jss name, or the only one
//   with a key map); ScriptVersion the version in that script's header, when it gives one.
std::string StarterManifest(const std::filesystem::path& folder, const std::filesystem::path& manifestPath,
                            StarterSummary& summary);

// What init prints after writing `manifestName`: its guesses and the next command.
std::string StarterSummaryText(const StarterSummary& summary, const std::string& manifestName);

}  // namespace velu::velupack
