// The author's manifest: an INI file (UTF-8) describing one package.
//
//   [Package]                    once; ApplicationName and ScriptName required, the rest optional
//   ApplicationName = Bloc-notes
//   Flags = RestartJawsDefault OfferVersionCheck     (words, separated by blanks, "," or "|")
//   Password = secret            stored as the MD5 of its Windows-1252 bytes; case-sensitive
//   CreationDate = 2026-12-01 10:30:00   (or 2026-12-01; default: the caller's, see ParseManifest)
//   Comments = first line\nsecond line   ("\n" is a line feed, "\\" a backslash; this key only)
//
//   [Group]                      once per script group, in order
//   Name = 2024
//   Aliases = notepad;bloc-notes (stored trimmed, empty entries dropped)
//
//   [File]                       once per file (or per pattern), in order
//   Source = scripts/Notepad.jss (relative to the manifest's folder; "*" and "?" in the file
//                                part make a pattern: one record per match, in name order)
//   Name = Notepad.jss           (default: the file part of Source; not with a pattern)
//   Destination = %JawsScriptPath%    (the default; must begin with a folder macro)
//   Group = 2024 2020            (one or more group Names, one record each; or StartupSound)
//   Language = deu               (a JAWS language code: the file goes only into that language's
//                                settings folder, where it replaces the file for every language
//                                of the same destination and name; default: every language)
//   CompileOrder = 1             (default 0)
//   Flags = Compile Optional Protected AssociateDefaultJss
//   Storage = Compress           (default; a file that does not shrink is stored) or Store
//
// Lines starting with ";" or "#" are comments; a value runs to the end of its line (";" inside a
// value is text: aliases use it). Keys and section names disregard case. A value written as
// "<...>" is a placeholder (velupack init writes them) and is refused until filled in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/texts.h"

namespace velu::velupack {

struct ManifestGroup {
  std::string name, alias;  // UTF-8
  int line = 0;
};

// One record of the package.
struct ManifestFile {
  std::filesystem::path source;
  std::string sourceText;          // Source as the manifest names it (a pattern: its match), UTF-8
  std::string name, destination;   // UTF-8
  std::int32_t group = 0;          // index, or -2 for the startup sound
  std::string language;            // a JAWS language code (lower case), or "" for every language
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
  // InstallerLanguage: the wizard's language; French (the default) stores no bit, so that a
  // manifest without the key builds the same bytes as before.
  core::LanguageChoice installerLanguage = core::LanguageChoice::French;
  std::string passwordHash, reserved, comments;
  std::vector<ManifestGroup> groups;
  std::vector<ManifestFile> files;
};

// A [Package] value given on the command line (--set KEY=VALUE): it replaces the manifest's.
using Override = std::pair<std::string, std::string>;

// Reads and checks a manifest. On any mistake, `errors` gets one message per mistake, each
// "file:line: what" (a --set value: "file: --set: what"), and the result is nullopt. Source files
// must exist (read here only for their size, and a startup sound for its header).
// `defaultDate` is the creation date when the manifest gives none.
std::optional<Manifest> ParseManifest(const std::filesystem::path& manifestPath, const std::string& text,
                                      std::int64_t defaultDate, std::vector<std::string>& errors,
                                      const std::vector<Override>& overrides = {});

// Why a password (UTF-8) cannot be the package's, or nullopt when it can. The installer compares
// the digest of the Windows-1252 bytes a Windows keyboard types: a letter followed by a
// combining accent never matches, nor does a character Windows-1252 lacks.
std::optional<std::string> PasswordProblem(const std::string& password);

// What is wrong with `name` as one file or folder name on Windows ("is a Windows device name"),
// or "" when Windows can create it.
std::string WindowsNameProblem(std::string_view name);

// The package flags and file flags by name, for the parser and for `inspect`.
std::string PackageFlagWords(std::int32_t flags);
// The package flag bits of an InstallerLanguage, and its name in a manifest ("auto", "fr", "en").
std::int32_t InstallerLanguageBits(core::LanguageChoice language);
std::string InstallerLanguageWord(core::LanguageChoice language);
std::string FileFlagWords(std::int32_t flags);

// The comments as the manifest writes them: "\\" for a backslash, "\n" for a line feed.
std::string EscapeComments(const std::string& comments);

// The local time now, as seconds counted as if the local wall clock were UTC.
std::int64_t LocalNow();

}  // namespace velu::velupack
