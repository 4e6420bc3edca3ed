// The author's manifest: an INI file (UTF-8) describing one package.
//
//   [Package]                    once; every key optional except ApplicationName and ScriptName
//   ApplicationName = Bloc-notes
//   Flags = RestartJawsDefault OfferVersionCheck     (words, separated by blanks, "," or "|")
//   Password = secret            stored as the MD5 of its Windows-1252 bytes
//   CreationDate = 2026-12-01 10:30:00   (or 2026-12-01; default: now, local time)
//   Comments = first line\nsecond line   ("\n" is a line feed, "\\" a backslash; this key only)
//
//   [Group]                      once per script group, in order
//   Name = 2024
//   Aliases = notepad;bloc-notes
//
//   [File]                       once per file, in order
//   Source = scripts/Notepad.jss (relative to the manifest's folder)
//   Name = Notepad.jss           (default: the file part of Source)
//   Destination = %JawsScriptPath%    (must begin with a folder macro; "\" appended if missing)
//   Group = 2024                 (a group's Name, or StartupSound)
//   CompileOrder = 1             (default 0)
//   Flags = Compile Optional Protected AssociateDefaultJss
//   Storage = Compress           (default; a file that does not shrink is stored) or Store
//
// Lines starting with ";" or "#" are comments; a value runs to the end of its line (";" inside a
// value is text: aliases use it). Keys and section names disregard case.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velu::velupack {

struct ManifestGroup {
  std::string name, alias;  // UTF-8
  int line = 0;
};

struct ManifestFile {
  std::filesystem::path source;
  std::string name, destination;  // UTF-8
  std::int32_t group = 0;         // index, or -2 for the startup sound
  std::int32_t compileOrder = 0;
  std::int32_t flags = 0;
  bool compress = true;
  int line = 0;  // of its [File] header
};

struct Manifest {
  // Texts as UTF-8; each is known to fit Windows-1252.
  std::int32_t creationDate = 0;
  std::string applicationName, applicationVersion, recommendedWith, recommendedJaws;
  std::string scriptName, scriptVersion, author, contact, authorSite, applicationSite;
  std::string creationLabel, updateSiteUrl;
  std::int32_t packageFlags = 0;
  std::string passwordHash, reserved, comments;
  std::vector<ManifestGroup> groups;
  std::vector<ManifestFile> files;
};

// Reads and checks a manifest. On any mistake, `errors` gets one message per mistake, each
// "file:line: what", and the result is nullopt. Source files must exist (read here only for
// their size). `now` is the default creation date.
std::optional<Manifest> ParseManifest(const std::filesystem::path& manifestPath, const std::string& text,
                                      std::int64_t now, std::vector<std::string>& errors);

// The package flags and file flags by name, for the parser and for `inspect`.
std::string PackageFlagWords(std::int32_t flags);
std::string FileFlagWords(std::int32_t flags);

// The local time now, as seconds counted as if the local wall clock were UTC.
std::int64_t LocalNow();

}  // namespace velu::velupack
